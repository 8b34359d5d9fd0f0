// Script texts: tokenized, compiled and calculated over a few candles, then recalculated
// incrementally. Compile errors and the script's own run-time failures are expected; nothing
// may crash, hang or allocate without bound.
#include "fuzz/FuzzSupport.h"
#include "script/PriceArrays.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace korvane;
    fuzz::Home();
    const std::string text = fuzz::Text(data, size);
    TIfScriptParser tokenizer;
    TokenizeError kind;
    int position = 0;
    tokenizer.Tokenize(text, kind, position);

    TPriceArrays prices;
    for (double c : {1.0, 2.0, 0.0, -3.5, 1e6})
        prices.AddCandle(c, c + 1, c - 1, c, 10);
    try {
        TScriptRun run(prices, text);
        run.CalculateAll();
        prices.AddCandle(2, 3, 1, 2, 1);
        run.Recalculate(2);
    } catch (const ESparserError&) {
        // A refused script is the documented outcome.
    } catch (const EScriptMathError&) {
        // So is an overflow in its calculation,
    } catch (const EScriptAssert&) {
        // its own "error" stop,
    } catch (const EargException&) {
        // and a built-in called without its arguments.
    }
    return 0;
}
