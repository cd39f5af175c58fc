#pragma once

#include <Quendle/FlowNode.h>

#include <QWidget>

namespace Moxary {

// The skeleton sketch of a page template inside a flow board's placeholder node: grey boxes laid
// out as a list, a gallery, a form, an error or a loading page, for a desktop or a mobile screen.
// Owners that change the kind or the template set both and call reload().
class PlaceholderTemplateView : public QWidget
{
    Q_OBJECT

public:
    using PlaceholderKind = Quendle::Flow::PlaceholderNode::PlaceholderKind;
    using Template = Quendle::Flow::PlaceholderNode::Template;

    PlaceholderTemplateView(PlaceholderKind kind, Template pageTemplate, QWidget* parent = nullptr);

    PlaceholderKind placeholderKind() const { return m_kind; }
    Template pageTemplate() const { return m_template; }
    void setPlaceholderKind(PlaceholderKind kind) { m_kind = kind; }
    void setPageTemplate(Template pageTemplate) { m_template = pageTemplate; }

    // Removes the skeleton and builds the one of the current kind and template.
    void reload();

private:
    PlaceholderKind m_kind;
    Template m_template;
};

} // namespace Moxary
