// Speed of the pure geometry behind the sectioned collection layouts, and of notification posting.
//
// - Grid preparation: 50 sections of 1,000 items each (headers and footers 40 high), beside a bare
//   loop that computes the same frames into the same structure.
// - Viewport query: the elements meeting an 800 × 600 viewport, at offsets spread over the content.
// - Tree layout: one tree of 1,000 nodes beside 300 trees of 30 nodes (four children per parent,
//   breadth first).
// - Notification posts: 100,000 posts of a name nobody observes, with 10,000 observers of other
//   names, beside the same posts with no observer at all.

#include <Moxary/Foundation/GridLayoutGeometry.h>
#include <Moxary/Foundation/Notification.h>
#include <Moxary/Foundation/NotificationCenter.h>
#include <Moxary/Foundation/SectionFrameList.h>
#include <Moxary/Foundation/TreeLayoutGeometry.h>

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace Moxary;

namespace {

constexpr int sectionCount = 50;
constexpr int itemsPerSection = 1000;
constexpr qreal supplementaryHeight = 40;

GridLayoutGeometry::Parameters parameters()
{
    GridLayoutGeometry::Parameters p;
    p.width = 1280;
    p.insets = QMarginsF(20, 20, 20, 20);
    p.itemSize = QSizeF(160, 120);
    p.interitemHorizontalMargin = 16;
    p.interitemVerticalMargin = 24;
    return p;
}

GridLayoutGeometry::Sources sources()
{
    GridLayoutGeometry::Sources s;
    s.itemCounts.assign(sectionCount, itemsPerSection);
    s.headerHeight = [](int) { return supplementaryHeight; };
    s.footerHeight = [](int) { return supplementaryHeight; };
    return s;
}

SectionFrameList prepare()
{
    auto result = GridLayoutGeometry::compute(parameters(), sources());
    return SectionFrameList(std::move(*result.frames));
}

void gridPrepare(benchmark::State& state)
{
    const auto p = parameters();
    const auto s = sources();
    for (auto _ : state) {
        auto result = GridLayoutGeometry::compute(p, s);
        SectionFrameList list(std::move(*result.frames));
        benchmark::DoNotOptimize(list);
    }
    state.SetItemsProcessed(state.iterations() * sectionCount * itemsPerSection);
}
BENCHMARK(gridPrepare)->Unit(benchmark::kMicrosecond);

// The same frames with nothing but the arithmetic: no providers, no checks, no query index.
void gridBareLoop(benchmark::State& state)
{
    const auto p = parameters();
    for (auto _ : state) {
        const qreal w = p.itemSize.width();
        const qreal h = p.itemSize.height();
        const qreal gapX = p.interitemHorizontalMargin;
        const qreal available = p.width - p.insets.left() - p.insets.right();
        int n = 0;
        while ((n + 1) * w + n * gapX <= available)
            ++n;
        const qreal margin = (p.width - n * w - (n - 1) * gapX) * 0.5;
        std::vector<SectionFrames> frames(sectionCount);
        qreal y = p.insets.top();
        for (auto& section : frames) {
            section.headerFrame = QRectF(0, y, p.width, supplementaryHeight);
            qreal top = y + supplementaryHeight;
            section.itemFrames.resize(itemsPerSection);
            for (int j = 0; j < itemsPerSection; ++j) {
                if (j > 0 && j % n == 0)
                    top += h + p.interitemVerticalMargin;
                section.itemFrames[size_t(j)] = QRectF((gapX + w) * (j % n) + margin, top, w, h);
            }
            section.footerFrame = QRectF(0, top + h, p.width, supplementaryHeight);
            y = section.footerFrame.bottom();
        }
        benchmark::DoNotOptimize(frames);
    }
    state.SetItemsProcessed(state.iterations() * sectionCount * itemsPerSection);
}
BENCHMARK(gridBareLoop)->Unit(benchmark::kMicrosecond);

void viewportQuery(benchmark::State& state)
{
    const SectionFrameList list = prepare();
    const qreal height = list.contentHeight(0);
    constexpr int offsets = 64;
    int step = 0;
    for (auto _ : state) {
        const qreal top = height * (step++ % offsets) / offsets;
        auto elements = list.elementsInBand(top, top + 600);
        benchmark::DoNotOptimize(elements);
    }
}
BENCHMARK(viewportQuery)->Unit(benchmark::kMicrosecond);

// A tree of `count` nodes, breadth first, four children per parent.
TreeLayoutGeometry::Section treeSection(int count)
{
    TreeLayoutGeometry::Section section;
    for (int i = 0; i < count; ++i) {
        const std::optional<int> parent = i == 0 ? std::nullopt : std::optional<int>((i - 1) / 4);
        section.parents.push_back(parent);
        section.levels.push_back(parent ? section.levels[size_t(*parent)] + 1 : 0);
    }
    return section;
}

void treeLayout(benchmark::State& state)
{
    const int trees = int(state.range(0));
    const int nodes = int(state.range(1));
    const std::vector<TreeLayoutGeometry::Section> sections(size_t(trees), treeSection(nodes));
    TreeLayoutGeometry::Parameters p;
    p.width = 1280;
    p.visibleWidth = 1280;
    p.itemSize = QSizeF(200, 160);
    p.insets = QMarginsF(20, 20, 20, 40);
    p.interitemHorizontalMargin = 16;
    p.interitemMaximumHorizontalMargin = 48;
    for (auto _ : state) {
        auto result = TreeLayoutGeometry::compute(p, sections);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * trees * nodes);
}
BENCHMARK(treeLayout)->Args({ 1, 1000 })->Args({ 300, 30 })->Unit(benchmark::kMicrosecond);

constexpr int postCount = 100'000;

void notificationPosts(benchmark::State& state)
{
    NotificationCenter center;
    const int unrelated = int(state.range(0));
    std::vector<ObserverToken> tokens;
    for (int i = 0; i < unrelated; ++i) {
        tokens.push_back(center.addObserver(QStringLiteral("Unrelated%1Notification").arg(i % 1000),
            nullptr, nullptr, [](const Notification&) { }));
    }
    const Notification notification { QStringLiteral("ScreenDidChangeNotification"), nullptr, {} };
    for (auto _ : state) {
        for (int i = 0; i < postCount; ++i)
            center.post(notification);
    }
    for (ObserverToken token : tokens)
        center.removeObserver(token);
    state.SetItemsProcessed(state.iterations() * postCount);
}
BENCHMARK(notificationPosts)->Arg(0)->Arg(10'000)->Unit(benchmark::kMillisecond);

} // namespace
