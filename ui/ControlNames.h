#pragma once

// What a screen reader calls the controls. Each labelled edit is named by its label, which
// comes right before it in the template, as Windows reads a dialog; the controls without a
// label have names of their own here.

#include "ui/ControlIds.h"

#include <array>

struct ControlName {
  int m_id;
  const char* m_name;  // UTF-8
};

inline constexpr std::array<ControlName, 3> kUnlabelledControlNames = {{
    {IDC_RESULT, "Result"},
    {IDC_LIST, "Users and videos"},
    {IDC_PICTURE, "Screenshot picture"},
}};
