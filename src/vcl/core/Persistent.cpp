#include "vcl/core/Persistent.h"

#include "vcl/core/Exceptions.h"

namespace vcl {

void TPersistent::Assign(const TPersistent* source) {
    if (source == nullptr)
        throw EConvertError(AssignErrorMessage("nil", ClassName()));
    source->AssignTo(this);
}

void TPersistent::AssignTo(TPersistent* dest) const {
    throw EConvertError(AssignErrorMessage(ClassName(), dest->ClassName()));
}

} // namespace vcl
