#pragma once

// Narrow bytes from the network or the form into the wide text the window shows, and back.
// Wide text is UTF-16, as Qt and Win32 hold theirs: characters past U+FFFF are surrogate pairs.
// None fails as a whole or keeps state; the three readers stop at the first NUL byte.

#include <string>

// AnsiToWide and WideToAnsi use the system ANSI code page; on Linux the locale's code set
// (nl_langinfo(CODESET)) stands in for it.
std::u16string AnsiToWide(std::string text);
void GbkToWide(const std::string& text, std::u16string& out);  // code page 936
void Utf8ToWide(const std::string& text, std::u16string& out);

// The workbench form's text in the ANSI code page; characters it lacks become its default
// character, '?'.
std::string WideToAnsi(const std::u16string& text);

// Wide text as UTF-8, whatever it holds: a surrogate without its other half becomes U+FFFD.
std::string WideToUtf8(const std::u16string& text);

// How a menu names the ANSI code page: on Windows "ANSI code page 936" (its number), on Linux
// "Locale's code set (UTF-8)" (the locale's name for it).
std::u16string AnsiCodePageName();
