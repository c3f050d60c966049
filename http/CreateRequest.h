#pragma once

#include "http/HttpRequest.h"
#include "http/RequestKind.h"

#include <memory>
#include <string>

// A GET or a POST request on `url`; any other kind gives a GET.
std::shared_ptr<myCurl::HttpRequest> CreateRequest(RequestKind kind, const std::string& url);
