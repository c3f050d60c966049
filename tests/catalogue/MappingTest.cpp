/*
 * Tests how service JSON is mapped into UserList: top-list documents become users with their first
 * video, and user pages become further videos and the next cursor. It also tests FormatJson's
 * layout and limits. Before EndFirstFill every top-list element becomes a user; after it, only a
 * nickname not yet listed does. Malformed or oddly shaped documents are fed in to check that they
 * add nothing and leave the cursor as it was. JSON values of each type are checked for the text
 * they map to.
 */
#include "catalogue/JsonFormat.h"
#include "catalogue/TopListMapping.h"
#include "catalogue/UserList.h"
#include "catalogue/UserPageMapping.h"
#include "platform/Limits.h"
#include "tests/support/ListedUsers.h"
#include "tests/support/ServiceDocuments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using pagetap::test::BlogIds;
using pagetap::test::Nicknames;
using pagetap::test::PageVideo;
using pagetap::test::TopListElement;
using pagetap::test::TopListText;
using pagetap::test::UserPageText;

namespace {

// Nested(3) is "[[[]]]": arrays nested `depth` levels deep, used to reach the parsers' depth
// limits.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Repeats stay during the first fill. After it, nicknames are matched exactly, case and trailing
// space included, and an element without a nickname adds no user.
TEST(TopListMapping, FirstFillKeepsRepeatsLaterFillsAddEachNewNicknameOnce) {
  UserList list;
  MapTopList(list, TopListText({TopListElement("ann", "b1"), TopListElement("ann", "b2"),
                                TopListElement("bob", "b3")}));
  EXPECT_EQ(Nicknames(list), (std::vector<std::string>{"ann", "ann", "bob"}));
  EXPECT_TRUE(list.FirstFill()) << "only the top-list worker ends the first fill";

  list.EndFirstFill();
  auto without_nickname = TopListElement("ignored", "b9");
  without_nickname.removeMember("nickname");
  MapTopList(list, TopListText({TopListElement("ann", "b4"), TopListElement("cy", "b5"),
                                TopListElement("cy", "b6"), TopListElement("Cy", "b7"),
                                TopListElement("cy ", "b8"), without_nickname}));
  EXPECT_EQ(Nicknames(list), (std::vector<std::string>{"ann", "ann", "bob", "cy", "Cy", "cy "}));
  EXPECT_EQ(BlogIds(list, 0), std::vector<std::string>{"b1"}) << "a known user gets no new video";
  // Index 3 is the first "cy", so its video is b5. The later "cy" element adds nothing.
  EXPECT_EQ(BlogIds(list, 3), std::vector<std::string>{"b5"});
}

// Each element key lands in its field. The 3in1 and download addresses are the screenshot text
// with "mov.3in1.jpg" or "mov" appended.
TEST(TopListMapping, RecordsCarryEveryKeyAndTheDerivedAddresses) {
  UserList list;
  auto full = TopListElement("ann", "b1");
  full["video_screenshots"] = "http://pictures.test/2024/05/01/abc.";
  auto no_screenshot = TopListElement("bob", "b2");
  no_screenshot.removeMember("video_screenshots");
  auto long_screenshot = TopListElement("cy", "b3");
  const std::string seventy_two(72, 'x');
  long_screenshot["video_screenshots"] = seventy_two + "tail.jpg";
  Json::Value bare(Json::objectValue);  // the first fill takes even an element without keys
  MapTopList(list, TopListText({full, no_screenshot, long_screenshot, bare}));
  ASSERT_EQ(list.UserCount(), 4u);

  const UserRecord user = *list.User(0);
  EXPECT_EQ(user.m_user_id, "user_id of ann");
  EXPECT_EQ(user.m_username, "username of ann");
  EXPECT_EQ(user.m_nickname, "ann");
  EXPECT_EQ(user.m_avatar, "avatar of ann");
  EXPECT_EQ(user.m_user_intro, "user_intro of ann");
  EXPECT_EQ(user.m_video_num, "video_num of ann");
  EXPECT_EQ(user.m_mood, "mood of ann");
  EXPECT_EQ(user.m_liked, "liked of ann");

  const VideoRecord video = *list.Video(0, 0);
  EXPECT_EQ(video.m_video_blog_id, "b1");
  EXPECT_EQ(video.m_video_id, "video_id of ann");
  EXPECT_EQ(video.m_video_release_time, "video_release_time of ann");
  EXPECT_EQ(video.m_video_screenshot, "http://pictures.test/2024/05/01/abc.");
  EXPECT_EQ(video.m_video_3in1_url, "http://pictures.test/2024/05/01/abc.mov.3in1.jpg");
  EXPECT_EQ(video.m_video_download_address, "http://pictures.test/2024/05/01/abc.mov");
  EXPECT_EQ(video.m_video_intro, "video_intro of ann");
  EXPECT_EQ(video.m_video_desc, "video_desc of ann");
  EXPECT_EQ(video.m_video_duration, "video_duration of ann");
  EXPECT_EQ(video.m_s_receive, "s_receive of ann");
  EXPECT_EQ(video.m_picture_data, nullptr);
  // A new video starts with no picture data and five tries.
  EXPECT_EQ(video.m_picture_size, 0);
  EXPECT_EQ(video.m_picture_ready, 0);
  EXPECT_EQ(video.m_picture_tries, 5);

  const VideoRecord missing = *list.Video(1, 0);
  EXPECT_EQ(missing.m_video_screenshot, "");
  // Without a screenshot, the derived addresses are the bare suffixes.
  EXPECT_EQ(missing.m_video_3in1_url, "mov.3in1.jpg");
  EXPECT_EQ(missing.m_video_download_address, "mov");

  // Only the screenshot's first 72 characters go into the derived address, so "tail.jpg" is
  // dropped.
  EXPECT_EQ(list.Video(2, 0)->m_video_3in1_url, seventy_two + "mov.3in1.jpg");
  // The keyless element still becomes a user, with an empty nickname and a video.
  EXPECT_EQ(list.User(3)->m_nickname, "");
  EXPECT_EQ(list.Video(3, 0)->m_video_download_address, "mov");
}

// Numbers and booleans map to their text. An integral double such as 12.0 gives "12", the largest
// UInt64 is written in full, and other doubles take their shortest form. Null, arrays and objects
// map to an empty field.
TEST(JsonReading, NumbersAndBooleansAreTheirTextOtherTypesAreAbsent) {
  UserList list;
  Json::Value element(Json::objectValue);
  element["nickname"] = 12;
  element["user_id"] = -7;
  element["username"] = true;
  element["avatar"] = 1.5;
  element["video_num"] = 12.0;
  element["liked"] = Json::UInt64(18446744073709551615ull);
  element["mood"] = 0.1;
  element["user_intro"] = Json::Value(Json::nullValue);
  element["blog_id"] = Json::Value(Json::arrayValue);
  element["video_id"] = Json::Value(Json::objectValue);
  element["video_intro"] = false;
  MapTopList(list, TopListText({element}));
  // A literal decimal text rather than a written-out double, to pin what the service sends.
  MapTopList(list, R"({"video_list": [{"nickname": "exp", "mood": 1e21, "liked": 2.50}]})");

  ASSERT_EQ(list.UserCount(), 2u);
  const UserRecord user = *list.User(0);
  EXPECT_EQ(user.m_nickname, "12");
  EXPECT_EQ(user.m_user_id, "-7");
  EXPECT_EQ(user.m_username, "true");
  EXPECT_EQ(user.m_avatar, "1.5");
  EXPECT_EQ(user.m_video_num, "12");
  EXPECT_EQ(user.m_liked, "18446744073709551615");
  EXPECT_EQ(user.m_mood, "0.1");
  EXPECT_EQ(user.m_user_intro, "");
  const VideoRecord video = *list.Video(0, 0);
  EXPECT_EQ(video.m_video_blog_id, "");
  EXPECT_EQ(video.m_video_id, "");
  EXPECT_EQ(video.m_video_intro, "false");
  EXPECT_EQ(list.User(1)->m_mood, "1e+21");
  EXPECT_EQ(list.User(1)->m_liked, "2.5");

  // After the first fill a nickname that is null or an array is no nickname at all.
  list.EndFirstFill();
  MapTopList(list,
             R"({"video_list": [{"nickname": null}, {"nickname": ["x"]}, {"nickname": 12}]})");
  // The number 12 maps to "12", which is already listed, and null and an array give no nickname,
  // so none of the three is added.
  EXPECT_EQ(list.UserCount(), 2u);
}

// Texts that the parser rejects, that nest too deep, or that are not an object holding a
// video_list array add no user.
TEST(JsonReading, DocumentsThatAreNotTheExpectedShapeAddNothing) {
  const std::vector<std::string> top_lists = {
      "",
      "<html>502 Bad Gateway</html>",
      R"({"video_list": [{"nickname": "ann"})",
      R"({"video_list": [{"nickname": "ann", "mood": )" + Nested(100000) + "}]}",
      R"({"video_list": [{"nickname": "ann", "mood": )" + Nested(1500) + "}]}",
      R"([{"video_list": [{"nickname": "ann"}]}])",
      R"("video_list")",
      R"({"video_list": {"0": {"nickname": "ann"}}})",
      R"({"video_list": "ann"})",
      R"({"video_list": null})",
      R"({"users": [{"nickname": "ann"}]})",
      // A trailing comma or a leading byte-order mark is no JSON document.
      R"({"video_list": [{"nickname": "ann"},]})",
      R"({"video_list": [{"nickname": "ann", "mood": "x",}]})",
      "\xEF\xBB\xBF"
      R"({"video_list": [{"nickname": "ann"}]})",
  };
  // A fresh list for each text, so that one text's users cannot hide another's.
  for (const auto& text : top_lists) {
    UserList list;
    MapTopList(list, text);
    EXPECT_EQ(list.UserCount(), 0u) << text.substr(0, 80);
  }

  // Elements that are not objects are passed over; comments and text after the root are let
  // through.
  UserList list;
  MapTopList(list,
             "// weekly\n"
             R"({"video_list": [1, "ann", null, [], {"nickname": "bob"}]} trailing)");
  // Only the object element with a nickname becomes a user.
  EXPECT_EQ(Nicknames(list), std::vector<std::string>{"bob"});

  // User pages whose cursor is not a string or number, that nest too deep, or whose diaries and
  // videos are not objects.
  const std::vector<std::string> user_pages = {
      "",
      "not json",
      R"({"next_cursor": "x", "diary_list": )" + Nested(100000) + "}",
      R"([{"next_cursor": "x"}])",
      R"({"next_cursor": ["x"], "diary_list": {"video_list": [{"blog_id": "b2"}]}})",
      R"({"next_cursor": {"at": "x"}, "diary_list": [1, "x", {"video_list": {"blog_id": "b2"}}]})",
      R"({"next_cursor": null, "diary_list": [{"video_list": [2, "b2", null]}]})",
  };
  // The list still holds bob from above. Each text must leave bob's cursor "kept" and his single
  // top-list video alone.
  for (const auto& text : user_pages) {
    list.SetNextCursor(0, "kept");
    EXPECT_EQ(MapUserCursor(list, 0, text), std::nullopt) << text.substr(0, 80);
    MapUserVideos(list, 0, text);
    EXPECT_EQ(list.NextCursor(0), "kept") << text.substr(0, 80);
    EXPECT_EQ(list.VideoCount(0), 1u) << text.substr(0, 80);
  }
}

// Format JSON lays out one JSON document and nothing else: the service's leniencies are refused,
// since the formatted text would silently lose what they let through. Strings keep their bytes,
// numbers their values; members come in the order of their names, as JsonCpp keeps them.
TEST(JsonReading, FormatJsonLaysOutOneDocumentWithinItsBounds) {
  struct Row {
    std::string text;
    JsonFormatOutcome outcome;
    std::string formatted_or_reason;  // the reason's beginning, for a text not formatted
  };
  // 41 arrays of 990 levels each, side by side: nested within the limit and only about 80 KB of
  // text. Indented, each takes roughly two megabytes, well over 64 MiB together.
  std::string many_deep = "[" + Nested(990);
  for (int i = 0; i < 40; ++i) many_deep += "," + Nested(990);
  many_deep += "]";
  // A JSON string of exactly kFormatJsonLimit bytes, quotes included. One more byte of whitespace
  // makes it too large.
  const std::string largest = "\"" + std::string(kFormatJsonLimit - 2, 'a') + "\"";
  const std::vector<Row> rows = {
      {R"({"name":"ann","n":[1,true,null],"o":{},"a":{"b":[{"d":1}]}})",
       JsonFormatOutcome::Formatted,
       "{\n"
       "  \"a\" : \n"
       "  {\n"
       "    \"b\" : \n"
       "    [\n"
       "      {\n"
       "        \"d\" : 1\n"
       "      }\n"
       "    ]\n"
       "  },\n"
       "  \"n\" : \n"
       "  [\n"
       "    1,\n"
       "    true,\n"
       "    null\n"
       "  ],\n"
       "  \"name\" : \"ann\",\n"
       "  \"o\" : {}\n"
       "}"},
      {"[0.30000000000000004, 12345678901234567890, -5, 1e21]", JsonFormatOutcome::Formatted,
       "[\n  0.30000000000000004,\n  12345678901234567890,\n  -5,\n  1e+21\n]"},
      {" \"lone\" ", JsonFormatOutcome::Formatted, "\"lone\""},
      {"{\"s\":\"\xE4\xB8\xAD \\u00e9 a\\\"b\\\\c\\n\\u0001\"}", JsonFormatOutcome::Formatted,
       "{\n  \"s\" : \"\xE4\xB8\xAD \xC3\xA9 a\\\"b\\\\c\\n\\u0001\"\n}"},
      {"[\"\xD6\xD0\xCE\xC4\"]", JsonFormatOutcome::Formatted, "[\n  \"\xD6\xD0\xCE\xC4\"\n]"},
      {largest, JsonFormatOutcome::Formatted, largest},
      {"", JsonFormatOutcome::NotJson, "the text is empty"},
      {"<html>502 Bad Gateway</html>", JsonFormatOutcome::NotJson,
       "Line 1, Column 1: Syntax error: value, object or array expected."},
      {R"({"a":1} trailing)", JsonFormatOutcome::NotJson,
       "Line 1, Column 9: Extra non-whitespace after JSON value."},
      {"// weekly\n{\"a\":1}", JsonFormatOutcome::NotJson, "Line 1, Column 1: "},
      {R"({"a":1,})", JsonFormatOutcome::NotJson, "Line 1, Column 8: "},
      {R"({"a":1,"a":2})", JsonFormatOutcome::NotJson, "Line 1, Column 8: Duplicate key: 'a'"},
      {"\xEF\xBB\xBF{}", JsonFormatOutcome::NotJson, "Line 1, Column 1: "},
      {"[1,\n 2,\n " + std::string(100000, '1') + "e400]", JsonFormatOutcome::NotJson,
       "Line 3, Column 2: '111"},
      {Nested(1000), JsonFormatOutcome::Formatted, ""},
      {Nested(1001), JsonFormatOutcome::TooLarge, "it nests deeper than 1000 levels"},
      {largest + " ", JsonFormatOutcome::TooLarge, "the text is larger than 8 MiB"},
      {many_deep, JsonFormatOutcome::TooLarge, "formatted, it would be larger than 64 MiB"},
  };
  // The output starts as "kept", so that a refused text can be seen to leave it untouched.
  for (const Row& row : rows) {
    std::string formatted = "kept";
    std::string reason;
    EXPECT_EQ(FormatJson(row.text, formatted, reason), row.outcome) << row.text.substr(0, 80);
    if (row.outcome != JsonFormatOutcome::Formatted) {
      EXPECT_EQ(formatted, "kept");
      // rfind with position 0 tests that the reason starts with the expected text.
      EXPECT_EQ(reason.rfind(row.formatted_or_reason, 0), 0u) << reason;
      EXPECT_LE(reason.size(), 210u) << "one short line";
      EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
    } else if (!row.formatted_or_reason.empty()) {
      // Compared with == rather than EXPECT_EQ, so that a failure prints at most 400 characters
      // instead of the 8 MiB string. An empty expected text, as for Nested(1000), checks only the
      // outcome.
      EXPECT_TRUE(formatted == row.formatted_or_reason) << formatted.substr(0, 400);
    }
  }
}

// Blog ids already among the user's videos, the top-list b1 included, are skipped, as is a repeat
// within one page. The empty diary in the middle is passed over.
TEST(UserPageMapping, SkipsKnownBlogIdsTheTopListVideoIncluded) {
  UserList list;
  MapTopList(list, TopListText({TopListElement("ann", "b1")}));
  const std::string page = UserPageText(
      "c1", {{PageVideo("b1"), PageVideo("b2")}, {}, {PageVideo("b3"), PageVideo("b2")}});
  MapUserVideos(list, 0, page);
  EXPECT_EQ(BlogIds(list, 0), (std::vector<std::string>{"b1", "b2", "b3"}));
  MapUserVideos(list, 0, page);
  EXPECT_EQ(list.VideoCount(0), 3u) << "a page of known videos adds nothing";

  const VideoRecord video = *list.Video(0, 1);
  EXPECT_EQ(video.m_video_id, "id of b2");
  // Keys that PageVideo leaves out map to empty fields.
  EXPECT_EQ(video.m_video_screenshot, "http://pictures.test/b2.");
  EXPECT_EQ(video.m_video_3in1_url, "http://pictures.test/b2.mov.3in1.jpg");
  EXPECT_EQ(video.m_video_download_address, "http://pictures.test/b2.mov");
  EXPECT_EQ(video.m_video_intro, "intro of b2");
  EXPECT_EQ(video.m_video_desc, "");
  EXPECT_EQ(video.m_video_release_time, "");
  EXPECT_EQ(video.m_video_duration, "");
  EXPECT_EQ(video.m_s_receive, "");

  // A user page names its screenshot "video_screenshot"; the top list's key means nothing here.
  auto other_key = PageVideo("b4");
  other_key.removeMember("video_screenshot");
  other_key["video_screenshots"] = "http://pictures.test/b4.";
  MapUserVideos(list, 0, UserPageText("", {{other_key}}));
  EXPECT_EQ(list.Video(0, 3)->m_video_screenshot, "");
  EXPECT_EQ(list.Video(0, 3)->m_video_3in1_url, "mov.3in1.jpg");
}

// An element without blog_id is judged by the blog id last read, carried across diaries. The first
// such element, with none read yet, goes in under the empty id, and the one after b5 is taken as
// b5, which is known.
TEST(UserPageMapping, VideoWithoutBlogIdIsJudgedByTheLastBlogIdAcrossDiaries) {
  UserList list;
  MapTopList(list, TopListText({TopListElement("ann", "b1")}));
  MapUserVideos(
      list, 0,
      UserPageText("c1", {{PageVideo(std::nullopt), PageVideo("b5")}, {PageVideo(std::nullopt)}}));
  EXPECT_EQ(BlogIds(list, 0), (std::vector<std::string>{"b1", "", "b5"}))
      << "the first goes in under the empty blog id, the last is taken for b5";
  EXPECT_EQ(list.Video(0, 1)->m_video_id, "id of no blog id");

  // A lone element without blog_id is judged as the empty id, which is already present.
  MapUserVideos(list, 0, UserPageText("c2", {{PageVideo(std::nullopt)}}));
  EXPECT_EQ(list.VideoCount(0), 3u) << "at most one video with an empty blog id";

  // The key is the last blog id read, not the last one added: b1 is known, so the element
  // after it is judged as b1 and skipped too.
  MapUserVideos(list, 0,
                UserPageText("c3", {{PageVideo("b1"), PageVideo(std::nullopt), PageVideo("b6")}}));
  EXPECT_EQ(BlogIds(list, 0), (std::vector<std::string>{"b1", "", "b5", "b6"}));
}

// MapUserCursor stores and returns next_cursor when it is a string or a number, a number as its
// text. Without next_cursor it returns nullopt and keeps the stored cursor.
TEST(UserPageMapping, CursorIsSetOnlyByANextCursorValue) {
  UserList list;
  MapTopList(list, TopListText({TopListElement("ann", "b1")}));

  EXPECT_EQ(MapUserCursor(list, 0, UserPageText("c1", {})), "c1");
  EXPECT_EQ(list.NextCursor(0), "c1");
  EXPECT_EQ(MapUserCursor(list, 0, UserPageText(std::nullopt, {})), std::nullopt);
  EXPECT_EQ(list.NextCursor(0), "c1") << "a page without a cursor keeps the last one";
  EXPECT_EQ(MapUserCursor(list, 0, R"({"next_cursor": 42})"), "42");
  EXPECT_EQ(list.NextCursor(0), "42");
  EXPECT_EQ(MapUserCursor(list, 0, UserPageText("", {})), "");
  EXPECT_EQ(list.NextCursor(0), "") << "the empty cursor: no further page";

  // User 7 does not exist: neither mapping adds a user or touches user 0's cursor.
  MapUserCursor(list, 7, UserPageText("c9", {}));
  MapUserVideos(list, 7, UserPageText("c9", {{PageVideo("b2")}}));
  EXPECT_EQ(list.UserCount(), 1u) << "an index out of range changes nothing";
  EXPECT_EQ(list.NextCursor(0), "");
}

}  // namespace
