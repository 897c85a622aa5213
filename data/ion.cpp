// TIon: construction and its stream record.
#include "data/ion.h"

TIon::TIon(std::string_view name, std::string_view symbol, int16_t valence, bool flag)
    : Name(NewStr(name)), Symbol(NewStr(symbol)), Valence(valence), Flag(flag ? 1 : 0) {}

TIon::TIon(TStream& stream)
    : Name(stream.ReadStr()),
      Symbol(stream.ReadStr()),
      Valence(stream.ReadI16()),
      Flag(stream.ReadU8()) {}

void TIon::Store(TStream& stream) const {
  stream.WriteStr(Name.get());
  stream.WriteStr(Symbol.get());
  stream.WriteI16(Valence);
  stream.WriteU8(Flag);
}
