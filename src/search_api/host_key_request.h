// Decoding a key request that the host has made.
#pragma once

#include <radida/request.h>

#include "engine/presearch/requests/key_request.h"

namespace radida::api {

/// A code that names no other index is a request for a nominal peak.
engine::KeyRequest decode_key_request(radida_key_request packed);

}  // namespace radida::api
