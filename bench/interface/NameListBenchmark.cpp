// Times the control frames' name list (a search field over a drop-down list of names) with
// 20,000 and 100,000 names: filling it, opening the drop-down until it is on screen, a
// keystroke in the field while the list is open, and a choice. The wall time of each step,
// the best of five runs. Needs a display: run it under xvfb-run -a -s "-screen 0 1280x1024x24".
//
//   name_list_benchmark [names...]

#include "interface/NameSearchBox.h"
#include "support/BenchSupport.h"
#include "support/GlCanvasBench.h"

#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 5;

void LetToolkitRun() {
    for (int i = 0; i < 5; ++i)
        wxYield();
}

void Report(const char* what, const std::vector<double>& seconds) {
    const auto [low, high] = std::minmax_element(seconds.begin(), seconds.end());
    std::printf("  %-36s %8.1f ms  (%.1f-%.1f ms over %d runs)\n", what, 1000.0 * *low,
                1000.0 * *low, 1000.0 * *high, kRuns);
}

void Measure(wxFrame& frame, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back("item-" + std::to_string((i * 7919) % count) + ".jpg");
    std::vector<double> fill, open, keystroke, choice;
    for (int run = 0; run < kRuns; ++run) {
        auto* list = new NameSearchBox(&frame, wxID_ANY, true);
        list->SetSize(300, -1);
        LetToolkitRun();

        auto start = bench::Clock::now();
        list->setNames(names);
        fill.push_back(bench::secondsSince(start));

        start = bench::Clock::now();
        list->Popup();
        wxWindow* rows = list->GetPopupControl()->GetControl();
        bench::WaitUntilShown(rows);
        LetToolkitRun();
        open.push_back(bench::secondsSince(start));

        start = bench::Clock::now();
        list->GetTextCtrl()->AppendText("7");
        LetToolkitRun();
        keystroke.push_back(bench::secondsSince(start));

        start = bench::Clock::now();
        list->choose(list->count() / 2);
        LetToolkitRun();
        choice.push_back(bench::secondsSince(start));
        list->Destroy();
        LetToolkitRun();
    }
    std::printf("%d names:\n", count);
    Report("fill the list", fill);
    Report("open the drop-down", open);
    Report("type a character, list open", keystroke);
    Report("choose a name", choice);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(std::atoi(argv[i]));
    if (counts.empty())
        counts = {20000, 100000};
    int toolkitArgc = 1;
    return bench::RunWithToolkit(toolkitArgc, argv, [&] {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "name list benchmark");
        frame->SetClientSize(400, 300);
        frame->Show();
        bench::WaitUntilShown(frame);
        for (int count : counts)
            if (count > 0)
                Measure(*frame, count);
        frame->Destroy();
        LetToolkitRun();
        return 0;
    });
}
