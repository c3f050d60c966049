#include "http/ResponseText.h"
#include "http/Trace.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

const std::string kChineseUtf8 = "\xE4\xB8\xAD\xE6\x96\x87";
const std::string kChineseGbk = "\xD6\xD0\xCE\xC4";
const std::u16string kChinese = u"\u4E2D\u6587";
#ifdef _WIN32
const std::u16string kChineseMisread = u"\u6D93\uE15F\u6783";
#else
const std::u16string kChineseMisread = u"??????";
#endif

// The ANSI code page here is the locale's code set; under "C" it is ASCII, so a body read
// in it shows '?' for every byte above 127 and can't be mistaken for a UTF-8 or GBK reading.
// On Windows it is the system's, 936 in the test runs: there the UTF-8 bytes of kChinese read
// as code page 936 give kChineseMisread.
// The trace comes from the trace log, as the trace callback wrote it.
class DecodeResponseTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    ClearTraceLog();
  }

  static std::u16string Decode(const std::string& body) {
    return DecodeResponse(body, TraceLogText());
  }

  static void Trace(curl_infotype type, std::string data) {
    AppendTrace(nullptr, type, data.data(), data.size(), nullptr);
  }
};

TEST_F(DecodeResponseTextTest, EmptyBodyGivesTheFixedMessageEvenWithATrace) {
  Trace(CURLINFO_TEXT, "Connected");
  EXPECT_EQ(Decode(""), u"未收到任何信息!");
}

TEST_F(DecodeResponseTextTest, QuotedDeclarationsChooseTheBodysCodePage) {
  EXPECT_EQ(Decode("<meta charset=\"utf-8\">" + kChineseUtf8),
            u"<meta charset=\"utf-8\">" + kChinese)
      << "the search for the closing quote starts past the opening one";
  EXPECT_EQ(Decode("<meta content=\"text/html; charset=gb2312\">" + kChineseGbk),
            u"<meta content=\"text/html; charset=gb2312\">" + kChinese);
  EXPECT_EQ(Decode("<meta charset=\"utf8\">" + kChineseGbk), u"<meta charset=\"utf8\">" + kChinese)
      << "any name but UTF-8 means code page 936";
}

TEST_F(DecodeResponseTextTest, WithoutAUsableDeclarationTheAnsiCodePageReads) {
  EXPECT_EQ(Decode("text/plain; charset=utf-8\n" + kChineseUtf8),
            u"text/plain; charset=utf-8\n" + kChineseMisread);
  EXPECT_EQ(Decode("<meta Charset=\"utf-8\">" + kChineseUtf8),
            u"<meta Charset=\"utf-8\">" + kChineseMisread);
  EXPECT_EQ(Decode("<meta charset='utf-8'>" + kChineseUtf8),
            u"<meta charset='utf-8'>" + kChineseMisread);
}

TEST_F(DecodeResponseTextTest, HeaderDeclarationIsFoundFirstAndTheTraceLeads) {
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=gbk\r\n\r\n";
  EXPECT_EQ(
      Decode(head + "<meta charset=\"utf-8\">" + kChineseGbk),
      u"HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=gbk\r\n\r\n<meta charset=\"utf-8\">" +
          kChinese);

  Trace(CURLINFO_TEXT, "Connected");
  Trace(CURLINFO_HEADER_OUT, "GET / HTTP/1.1\r\n\r\n");
  Trace(CURLINFO_HEADER_IN, "HTTP/1.1 200 OK\r\n");
  Trace(CURLINFO_DATA_IN, "ignored");
  EXPECT_EQ(Decode("body"), u"[TEXT]\r\nConnected\r\n[HEADER_OUT]\r\nGET / HTTP/1.1\r\n\r\nbody");
}

TEST_F(DecodeResponseTextTest, TextAfterANulDoesNotReachTheResult) {
  EXPECT_EQ(Decode(std::string("before\0after", 12)), u"before");
  EXPECT_EQ(Decode("<meta charset=\"utf-8\">" + kChineseUtf8 + std::string(1, '\0') + "x"),
            u"<meta charset=\"utf-8\">" + kChinese);
}

// A code page the person chose reads the body whatever it declares, and leaves the trace out.
TEST_F(DecodeResponseTextTest, ChosenEncodingReadsTheBodyAlone) {
  Trace(CURLINFO_TEXT, "Connected");
  std::string every_high_byte;
  std::u16string every_high_character;
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    every_high_byte += static_cast<char>(byte);
    every_high_character += static_cast<char16_t>(byte);
  }
  const std::string declares_utf8 = "<meta charset=\"utf-8\">";
  struct Row {
    std::string body;
    TextEncoding encoding;
    std::u16string text;
  };
  const std::vector<Row> rows = {
      {declares_utf8 + kChineseGbk, TextEncoding::Gbk, u"<meta charset=\"utf-8\">" + kChinese},
      {kChineseUtf8, TextEncoding::Utf8, kChinese},
      {kChineseUtf8, TextEncoding::Ansi, kChineseMisread},
      {kChineseUtf8, TextEncoding::Latin1, u"\u00E4\u00B8\u00AD\u00E6\u0096\u0087"},
      {"\x01" + every_high_byte, TextEncoding::Latin1, u"\u0001" + every_high_character},
      {std::string("caf\xE9\0tail", 9), TextEncoding::Latin1, u"caf\u00E9"},
      {std::string("\0tail", 5), TextEncoding::Utf8, u""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(DecodeBodyAs(row.body, row.encoding), row.text) << row.body;
  }
  for (const auto encoding :
       {TextEncoding::Utf8, TextEncoding::Gbk, TextEncoding::Latin1, TextEncoding::Ansi}) {
    EXPECT_EQ(DecodeBodyAs("", encoding), u"未收到任何信息!");
  }
  // A Content-Type's charset follows the rule of a declaration inside the body.
  EXPECT_EQ(ContentTypeEncoding("application/json; Charset=UTF-8", TextEncoding::Ansi),
            TextEncoding::Utf8);
  EXPECT_EQ(ContentTypeEncoding("text/plain;charset=\"gb2312\"", TextEncoding::Utf8),
            TextEncoding::Gbk);
  EXPECT_EQ(ContentTypeEncoding("application/json", TextEncoding::Latin1), TextEncoding::Latin1);
}

}  // namespace
