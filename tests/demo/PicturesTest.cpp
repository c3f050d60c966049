/*
 * Fetches every picture the demo service names in its top list and decodes it with the platform's
 * JPEG decoder, GDI+ on Windows and Qt elsewhere. DecodedJpegSize yields a width and height or
 * nothing, and the test sorts each answer into a decoded picture, a 404 or an HTML page, failing
 * on anything else. Another test checks that picture addresses for unknown videos answer 404.
 */
#include "tests/demo/RunningService.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <shlwapi.h>
#include <windows.h>
// GDI+'s header needs the whole of <windows.h> before it.
#include <gdiplus.h>
#else
#include <QByteArray>
#include <QImage>
#endif

#include <memory>
#include <optional>
#include <set>
#include <string>

using pagetap::test::FetchTopList;
using pagetap::test::Get;
using pagetap::test::PictureByDot;
using pagetap::test::PictureByLength;
using pagetap::test::RunningService;

namespace {

struct PictureSize {
  int width = 0;
  int height = 0;
};

// The size of a JPEG file as the platform's own decoder reads it (Qt's; on Windows GDI+'s);
// nothing when it does not decode.
#ifdef _WIN32
std::optional<PictureSize> DecodedJpegSize(const std::string& bytes) {
  // GDI+ is started once per process on first use and never shut down; if startup fails, every
  // call returns nothing.
  static const bool started = [] {
    ULONG_PTR token = 0;
    const Gdiplus::GdiplusStartupInput input;
    return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
  }();
  if (!started) return std::nullopt;
  const auto release = [](IStream* stream) { stream->Release(); };
  // The stream is released when this unique_ptr is destroyed, which happens after the Bitmap
  // declared below it, so the Bitmap never outlives its data.
  const std::unique_ptr<IStream, decltype(release)> stream(
      SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()),
                        static_cast<UINT>(bytes.size())),
      release);
  if (!stream) return std::nullopt;
  Gdiplus::Bitmap image(stream.get());
  GUID format{};
  // A picture that decodes but is not a JPEG is also treated as undecodable.
  if (image.GetLastStatus() != Gdiplus::Ok || image.GetRawFormat(&format) != Gdiplus::Ok ||
      format != Gdiplus::ImageFormatJPEG) {
    return std::nullopt;
  }
  return PictureSize{static_cast<int>(image.GetWidth()), static_cast<int>(image.GetHeight())};
}
#else
std::optional<PictureSize> DecodedJpegSize(const std::string& bytes) {
  QImage image;
  // The format hint makes Qt read the bytes only as a JPEG.
  if (!image.loadFromData(QByteArray::fromStdString(bytes), "JPG")) return std::nullopt;
  return PictureSize{image.width(), image.height()};
}
#endif

// Every top-list picture, fetched as the program fetches it, is a three-frame JPEG of its
// own, except a few that answer 404 or an HTML page instead, as real services do.
TEST(DemoPictures, TopListPicturesDecodeExceptAFewDeliberateFailures) {
  RunningService service;
  int pictures = 0;
  int missing = 0;
  int html_pages = 0;
  std::set<std::string> distinct;
  for (const Json::Value& element : FetchTopList(service)) {
    const std::string screenshot = element["video_screenshots"].asString();
    if (screenshot.empty()) continue;
    // Both ways of turning the screenshot field into an address must agree.
    const std::string address = PictureByLength(screenshot);
    ASSERT_EQ(address, PictureByDot(screenshot));

    const auto answer = Get(address);
    // Only a 200 answer is decoded; any other status falls through to the branches below.
    const std::optional<PictureSize> size =
        answer.status == 200 ? DecodedJpegSize(answer.body) : std::nullopt;
    if (size) {
      ++pictures;
      EXPECT_EQ(size->width, 480) << address;
      EXPECT_EQ(size->height, 120) << address;
      EXPECT_LT(answer.body.size(), 50'000u) << address;
      // Whole bodies go into the set, so pictures count as distinct only when their bytes differ.
      distinct.insert(answer.body);
    } else if (answer.status == 404) {
      ++missing;
    } else if (answer.status == 200 && answer.body.find("<html") != std::string::npos) {
      ++html_pages;
    } else {
      ADD_FAILURE() << address << " answered " << answer.status << " with " << answer.body.size()
                    << " bytes that are neither a JPEG nor a page";
    }
  }
  EXPECT_GE(pictures, 90);
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(pictures)) << "two videos share a picture";
  EXPECT_GE(missing, 1);
  EXPECT_GE(html_pages, 1);
  EXPECT_LE(missing + html_pages, 8);
}

TEST(DemoPictures, AddressesOfUnknownVideosAnswer404) {
  RunningService service;
  const std::string prefix = service.Url("/shots/");
  // An all-zero name, a longer number and a name ending in a letter must each answer 404.
  for (const std::string name : {"0000000", "0000099999", "7100001x"}) {
    EXPECT_EQ(Get(prefix + name + ".mov.3in1.jpg").status, 404) << name;
  }
}

}  // namespace
