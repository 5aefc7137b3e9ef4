#pragma once
// Objects that copy themselves with Assign. A.Assign(B) first asks A whether it can take
// B; if not, B is asked to write itself into A (AssignTo); if neither can, the copy
// fails with EConvertError "Cannot assign a <B> to a <A>" (or "nil" for no source).

#include "vcl/core/Object.h"

namespace vcl {

class TPersistent : public TObject {
public:
    const char* ClassName() const override { return "TPersistent"; }

    virtual void Assign(const TPersistent* source);

protected:
    virtual void AssignTo(TPersistent* dest) const;
};

} // namespace vcl
