#pragma once

// The small modal questions the dialog asks (win32/Prompts.cpp). The Find question is a dialog
// made from a template in memory: a label, the edit that holds the text to find, OK and
// Cancel.

constexpr int kFindTextEditId = 100;
