#pragma once

#include <QString>
#include <QUrl>

#include <array>
#include <optional>

namespace Moxary {

// The services a workspace section's link is recognised as, in the order they are tried; the raw
// values go to analytics.
enum class SectionLinkKind {
    abstract,
    androidStudio,
    airtable,
    appCode,
    asana,
    atom,
    balsamiq,
    basecamp,
    bitbucket,
    confluence,
    custom,
    figma,
    gitHub,
    gitLab,
    intellijIdea,
    invision,
    jira,
    notion,
    overflow,
    paper,
    sketchCloud,
    slack,
    storybook,
    styleguidist,
    sublimeText,
    teams,
    trello,
    vsCode,
    vsCodeInsider,
    webstorm,
    whimsical,
    xcode,
    moxary,
};

const std::array<SectionLinkKind, 33>& allSectionLinkKinds();
QString rawValue(SectionLinkKind kind);
QString iconName(SectionLinkKind kind);

// The first kind, in order, one of whose keywords the URL's text contains (letter case aside);
// `custom` when none does.
SectionLinkKind sectionLinkKind(const QString& url);

// Whether a URL that came with service data may be opened: web pages and the two chat
// applications only. Anything else (files, scripts, other applications) is refused.
bool isOpenableServiceURL(const QUrl& url);

// A link name for a menu: its first 20 characters and "…" from 21 characters on.
QString menuLinkName(const QString& name);

} // namespace Moxary
