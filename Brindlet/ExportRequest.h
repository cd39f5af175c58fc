#pragma once

#include "Rect.h"

#include <string>

namespace Brindlet {

// A render of a layer that a document writes to an image file.
class ExportRequest
{
public:
    virtual ~ExportRequest() = default;

    virtual void setRect(const Rect& rect) = 0;
    virtual void setFormat(const std::string& format) = 0;
    virtual void setScale(double scale) = 0;
};

} // namespace Brindlet
