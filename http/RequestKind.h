#pragma once

// The two kinds of request, apart from libcurl's header: the window names them without
// including it (on Windows that header brings <windows.h> along).

enum class RequestKind { Get = 0, Post = 1 };
