#pragma once

#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace Moxary::Gallery {

// One page of the gallery: a title and a factory that builds a widget showing a family of controls in
// their states. Each family registers its page from a source file of its own in this folder:
//
//     MOXARY_GALLERY_SECTION(buttons, "Buttons", [](QWidget* parent) { return new ...(parent); })
using SectionFactory = std::function<QWidget*(QWidget* parent)>;

struct Section
{
    QString title;
    SectionFactory make;
};

// Every registered page, sorted by title.
std::vector<Section> sections();

struct Registration
{
    Registration(const char* title, SectionFactory make);
};

} // namespace Moxary::Gallery

#define MOXARY_GALLERY_SECTION(identifier, title, factory)                                         \
    namespace {                                                                                    \
    const ::Moxary::Gallery::Registration gallerySection_##identifier(title, factory);             \
    }
