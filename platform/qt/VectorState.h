#pragma once
// Qt's raster painting runs wide vector code (AVX and wider) and may return with the upper halves of
// the vector registers in use. Until the processor is told they are free, every older-style vector
// instruction the program runs afterwards (string and variant copies, printf) pays a penalty: an
// export that repaints its progress window between rows ran a quarter slower for it. The backend
// clears that state wherever the program's own work resumes after Qt painted.

namespace platform {

/// Marks the upper halves of the vector registers as unused (vzeroupper); nothing on processors
/// without AVX or other than x86-64.
void ClearUpperVectorState();

}  // namespace platform
