/*
 * Checks how service addresses are built: with PAGETAP_API_BASE unset or empty they use the local
 * default base, and a configured base's trailing slash is not doubled. Only the nickname is
 * percent-encoded, while the cursor is appended as given.
 */
#include "catalogue/ServiceRequests.h"
#include "tests/support/Environment.h"

#include <gtest/gtest.h>

using pagetap::test::SetEnvironment;
using pagetap::test::UnsetEnvironment;

namespace {

TEST(ServiceAddresses, FollowTheConfiguredBaseAndEncodeOnlyTheNickname) {
  UnsetEnvironment("PAGETAP_API_BASE");
  EXPECT_EQ(TopListAddress(),
            "http://127.0.0.1:8765/top_video?count=100&relative=after&type=top_week");
  EXPECT_EQ(UserPagePrefix(),
            "http://127.0.0.1:8765/home_user?day_count=7&relative=after&nickname=");

  SetEnvironment("PAGETAP_API_BASE", "https://api.service.test:9000/");
  EXPECT_EQ(TopListAddress(),
            "https://api.service.test:9000/top_video?count=100&relative=after&type=top_week");

  const std::string first =
      "https://api.service.test:9000/home_user?day_count=7&relative=after&nickname=";
  // Space, ampersand, plus and each byte of the UTF-8 character are percent-encoded, and letters
  // pass unchanged.
  EXPECT_EQ(UserPageAddress("a b&c+\xE4\xB8\xAD"), first + "a%20b%26c%2B%E4%B8%AD");
  // The cursor goes in exactly as given, and an empty cursor still adds the parameter.
  EXPECT_EQ(UserPageAddress("ann", "x+y/%41=="), first + "ann&cursor=x+y/%41==");
  EXPECT_EQ(UserPageAddress("ann", ""), first + "ann&cursor=");
  // A third argument replaces the prefix, so the configured base is not used.
  EXPECT_EQ(UserPageAddress("ann", std::nullopt, "http://elsewhere.test/p?n="),
            "http://elsewhere.test/p?n=ann");

  SetEnvironment("PAGETAP_API_BASE", "");
  EXPECT_EQ(ApiBase(), "http://127.0.0.1:8765") << "an empty setting is no setting";
  UnsetEnvironment("PAGETAP_API_BASE");
}

}  // namespace
