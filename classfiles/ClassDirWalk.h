// ClassDirInspector: a visitor of the class folders of one class on the search path.
#pragma once

#include "rulo/ruDir.h"

namespace tesk {

/// Offered each class folder of a class in search-path order (MClassLookupEnv's walk).
class ClassDirInspector {
public:
    virtual ~ClassDirInspector() = default;
    /// True stops the walk.
    virtual bool inspectDirectory(const ruDir& folder) = 0;
};

} // namespace tesk
