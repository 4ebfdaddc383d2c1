// The bytes of the text resources as compiled into the core. The table is generated at build
// time from resources/*.txt (see resources/embed_texts.cmake); read it through
// FindTextResource.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace gascalc {

struct EmbeddedText {
  std::string_view name;
  const unsigned char* bytes;
  std::size_t size;  // the terminating zero byte included
};

std::span<const EmbeddedText> EmbeddedTexts();

}  // namespace gascalc
