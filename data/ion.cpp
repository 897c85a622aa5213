// TIon: construction and its stream record.
#include "data/ion.h"

TIon::TIon(std::string_view name, std::string_view symbol, int16_t valence, bool flag)
    : Name(NewStr(name)), Symbol(NewStr(symbol)), Valence(valence), Flag(flag ? 1 : 0) {}

TIon::TIon(TStream& stream)
    : Name(stream.ReadStr()),
      Symbol(stream.ReadStr()),
      Valence(stream.ReadI16()),
      Flag(stream.ReadU8()) {}

// The same fields in the same order as the stream constructor, which the
// walk of a file is held to by its tests. A record that does not stand
// whole in the window has its texts copied as they are read, since the
// reads after them may move the window.
bool TIon::ReadRecord(TStream& stream, TIonRecord& record) {
  const bool stays = stream.WindowHolds(TIonRecord::kLongest);
  record.Name = stream.ReadStrView(record.SpareName);
  if (!stays) KeepInSpare(record.Name, record.SpareName);
  record.Symbol = stream.ReadStrView(record.SpareSymbol);
  if (!stays) KeepInSpare(record.Symbol, record.SpareSymbol);
  record.Valence = stream.ReadI16();
  record.Flag = stream.ReadU8();
  return stream.Status == stOk;
}

void TIon::Store(TStream& stream) const {
  stream.WriteStr(Name.get());
  stream.WriteStr(Symbol.get());
  stream.WriteI16(Valence);
  stream.WriteU8(Flag);
}
