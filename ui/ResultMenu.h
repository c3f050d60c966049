#pragma once

// The result box's own tools, which each face offers on the box's context menu after its
// standard entries; some also have keys.

#include <string>
#include <string_view>

enum class ResultCommand {
  Find,
  FindNext,
  FindPrevious,
  SaveText,
  SaveResponse,
  DecodeUtf8,
  DecodeGbk,
  DecodeLatin1,
  DecodeAnsi,
  FormatJson,
  TransferDetails,
  CopyCurlCommand,
};

struct ResultMenuEntry {
  std::u16string_view m_submenu;   // the entry's submenu; empty: on the menu itself
  std::u16string m_text;           // '&' marks the access key
  std::u16string_view m_shortcut;  // shown beside the text, "Ctrl+F"; empty: none
  ResultCommand m_command;
  bool m_enabled;
};
