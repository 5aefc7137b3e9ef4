#pragma once
// The root of the class library's classes: a virtual destructor and the class name that
// error messages quote.

namespace vcl {

class TObject {
public:
    virtual ~TObject() = default;
    virtual const char* ClassName() const { return "TObject"; }
};

} // namespace vcl
