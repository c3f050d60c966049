#pragma once

// A workbench transfer's facts as the window shows them: the result box's tooltip while that
// transfer's text comes last in the box, and the block "Transfer details" appends.

#include "http/TransferFacts.h"

#include <string>

// One fact a line: status line, HTTP version, bytes on the wire and decoded, total time,
// effective URL, and libcurl's own account of a failure.
std::u16string TransferFactsText(const TransferFacts& facts);

// The same lines, framed so that they stand apart from the responses around them.
std::u16string TransferDetailsText(const TransferFacts& facts);
