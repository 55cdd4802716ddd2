// TESK_API: what a shared library shows to programs. The library is compiled with hidden
// visibility, so everything not marked stays inside it.
#pragma once

#define TESK_API __attribute__((visibility("default")))
