/*
 * Builds the view of a sheet that introduces adding screens to a flow: a title, a wrapped
 * description, a box standing for the picture, and a toolbar. The controller only reports which of
 * its three buttons was pressed, through responded; closing the sheet and acting on the choice are
 * up to whoever listens.
 */
#include "DashboardAddScreensToFlowSheet.h"

#include <Moxary/Views/Controls/Button.h>
#include <Moxary/Views/Kit/Box.h>
#include <Moxary/Views/Kit/NamedColors.h>
#include <Moxary/Views/Kit/SystemFont.h>
#include <Moxary/Views/Kit/Toolbar.h>

#include <QLabel>
#include <QVBoxLayout>

namespace Moxary {

DashboardAddScreensToFlowSheet::DashboardAddScreensToFlowSheet(QObject* parent)
    : ViewController(parent)
{
    // The controller's title is set here, before any view exists; the title label built in
    // loadView repeats it.
    setTitle(tr("Add Screens to Flow"));
}

QWidget* DashboardAddScreensToFlowSheet::loadView()
{
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("addScreensToFlowSheet"));
    root->setFixedWidth(690);
    auto* layout = new QVBoxLayout(root);
    layout->setContentsMargins(47, 48, 47, 24);
    layout->setSpacing(16);
    m_title = new QLabel(tr("Add Screens to Flow"), root);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(systemFont(18));
    m_description = new QLabel(tr("Flows in Moxary provide a bird’s eye view of your project. Use this button to add "
                                  "screens to your flow. After adding all the screens you need, select the “Flows” tab "
                                  "above to start building the flow."),
        root);
    m_description->setTextFormat(Qt::PlainText);
    m_description->setWordWrap(true);
    m_description->setFont(systemFont(13));
    // The picture of a section's flow button keeps its room until it is bundled.
    auto* picture = makeBox(Box::Style { Colors::secondaryBackgroundColor(), {}, false, 0, 8, 1 }, root);
    picture->setObjectName(QStringLiteral("addScreensToFlowOnboarding"));
    picture->setFixedHeight(260);
    layout->addWidget(m_title);
    layout->addWidget(m_description);
    layout->addWidget(picture);

    m_toolbar = new Toolbar(false, root);
    m_toolbar->submitButton()->setTitle(tr("Add Screens to Flow"));
    // Learn More is parented to the toolbar and shown as its info view, rather than placed in the
    // sheet's own layout.
    m_learnMore = Button::makePlainButton(0, m_toolbar);
    m_learnMore->setObjectName(QStringLiteral("learnMoreButton"));
    m_learnMore->setTitle(tr("Learn More"));
    m_toolbar->setInfoView(m_learnMore);
    layout->addWidget(m_toolbar);
    // Each of the three buttons emits one distinct Response and nothing else; the sheet does not
    // close itself.
    connect(m_toolbar->submitButton(), &Button::clicked, this, [this] { Q_EMIT responded(Response::confirm); });
    connect(m_toolbar->cancelButton(), &Button::clicked, this, [this] { Q_EMIT responded(Response::cancel); });
    connect(m_learnMore, &Button::clicked, this, [this] { Q_EMIT responded(Response::learnMore); });
    return root;
}

} // namespace Moxary
