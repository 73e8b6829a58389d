// The ternary raster operations: bit (p << 2 | s << 1 | d) of the operation
// is the result for pattern bit p, source bit s and destination bit d.  An
// operation is evaluated on whole words, as the sum of its minterms; each
// of the 256 has its own function, so the terms it lacks cost nothing.
#include <utility>

#include "internal.h"

namespace tsr::gpi {
namespace {

// The bits of p, s and d where they match minterm m.
template <unsigned M>
ULONG Minterm(ULONG p, ULONG s, ULONG d) {
    return ((M & 4) ? p : ~p) & ((M & 2) ? s : ~s) & ((M & 1) ? d : ~d);
}

template <unsigned Rop, unsigned... M>
ULONG SumOfMinterms(ULONG p, ULONG s, ULONG d, std::integer_sequence<unsigned, M...>) {
    return (0u | ... | ((Rop >> M) & 1 ? Minterm<M>(p, s, d) : 0u)) & 0xFFFFFF;
}

template <unsigned Rop>
ULONG Evaluate(ULONG p, ULONG s, ULONG d) {
    return SumOfMinterms<Rop>(p, s, d, std::make_integer_sequence<unsigned, 8>{});
}

template <unsigned... Rop>
RopFunction Table(unsigned rop, std::integer_sequence<unsigned, Rop...>) {
    static constexpr RopFunction functions[] = {Evaluate<Rop>...};
    return functions[rop];
}

}  // namespace

RopFunction RopFor(uint8_t rop) { return Table(rop, std::make_integer_sequence<unsigned, 256>{}); }

ULONG RopPel(uint8_t rop, ULONG pattern, ULONG source, ULONG destination) {
    return RopFor(rop)(pattern, source, destination);
}

}  // namespace tsr::gpi
