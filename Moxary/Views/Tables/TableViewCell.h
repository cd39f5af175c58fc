#pragma once

namespace Moxary {

// The role of a row view inside a TableView: the pressed look while a click is held on the row,
// and the hover or keyboard highlight. Row views are the table's index widgets in column 0.
class TableViewCell
{
public:
    virtual ~TableViewCell() = default;
    virtual bool isClicked() const = 0;
    virtual void setClicked(bool clicked) = 0;
    virtual bool isFocused() const = 0;
    virtual void setFocused(bool focused) = 0;
};

} // namespace Moxary
