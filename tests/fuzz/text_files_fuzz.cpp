// Fuzzes the files a user hands in beside the pictures: recipes and palettes. Whatever they
// read must come back the same when written out and read again.

#include "engine/palette.h"
#include "engine/recipe.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "text files fault: %s\n", what);
    std::abort();
}

void checkRecipe(std::string_view bytes)
{
    const tintora::RecipeRead rules = tintora::readRecipe(bytes);
    if (!rules) {
        return;
    }
    const tintora::RecipeRead again = tintora::readRecipe(tintora::recipeText(*rules));
    if (!again || *again != *rules) {
        fail("a recipe written out reads back different");
    }
}

void checkPalette(std::string_view bytes)
{
    const tintora::PaletteRead colors = tintora::readPalette(bytes);
    if (!colors || colors->empty()) {
        return;
    }
    for (const std::string& text : {tintora::gimpPaletteText("fuzz", *colors), tintora::hexPaletteText(*colors)}) {
        const tintora::PaletteRead again = tintora::readPalette(text);
        if (!again || *again != *colors) {
            fail("a palette written out reads back different");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkRecipe(bytes);
    checkPalette(bytes);
    return 0;
}
