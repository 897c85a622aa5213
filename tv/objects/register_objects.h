// The registration of the framework's own streamable kinds that are not views.
#pragma once

/// Registers TCollection (50), TStringCollection (51) and TStrCollection (69).
/// Calling it twice is a programming error (runtime error 212).
void RegisterObjects();
