#pragma once

// Turns the workbench's response bytes and trace into the text the result box shows.

#include <string>

// The trace first, in the ANSI code page, then the body in the code page a "charset="
// declaration inside it names: UTF-8, code page 936 for any other name, or the ANSI code page
// when there is no usable declaration. An empty body gives "未收到任何信息!".
std::u16string DecodeResponse(const std::string& body, const std::string& trace);

// The code pages a person can choose to read a body in; Ansi is the system's (on Linux the
// locale's code set).
enum class TextEncoding { Utf8, Gbk, Latin1, Ansi };

// The body alone, without the trace, read in `encoding` up to its first NUL byte, as every
// reading of a body stops there; Latin1 gives each byte the character of the same number. An
// empty body gives "未收到任何信息!" as DecodeResponse does.
std::u16string DecodeBodyAs(const std::string& body, TextEncoding encoding);

// The code page a Content-Type header names by its "charset=" parameter, by the rule a
// declaration inside a body follows: UTF-8, or code page 936 for any other name; `otherwise`
// when it names none.
TextEncoding ContentTypeEncoding(const std::string& content_type, TextEncoding otherwise);
