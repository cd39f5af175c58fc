#pragma once

// Symbols the host may call; everything else in the library stays hidden.
#define BRINDLET_EXPORT __attribute__((visibility("default")))
