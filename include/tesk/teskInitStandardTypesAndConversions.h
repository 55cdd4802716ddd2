// Start-up registration of the standard data types and their conversions.
#pragma once

#include <tesk/Export.h>

/// Fills the context's type repository with the standard types, once; a
/// later call in the same context does nothing.
TESK_API void teskInitStandardTypesAndConversions();
