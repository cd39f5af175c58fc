#pragma once

namespace Moxary {

class ViewController;

// A container that can say which of its controllers the user is working in, so that menu commands
// and routing reach the right one through nested containers.
class HasActiveViewController
{
public:
    virtual ~HasActiveViewController() = default;
    virtual ViewController* activeViewController() const = 0;
};

} // namespace Moxary
