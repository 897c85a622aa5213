// TApplication: the program as applications derive from it.
#pragma once

#include "tv/app/program.h"

class TApplication : public TProgram {
 public:
  TApplication() = default;
};
