/*
 * Checks a folder of levels and reports how hard they play. CheckFolder joins the findings of
 * ValidateFolder with those of FirstSessionFindings, and only a folder without findings goes on to
 * MeasureLevels, which plays the levels on several threads. Its results come back sorted by level
 * number, an order the chart needs to find the last level. The print functions and DifficultyChart
 * turn these results into a table, JSON lines, a summary and an SVG picture.
 */
#include "Checker.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include "Generator.h"

namespace {

// Takes a share between 0 and 1: 0.456 becomes "45.6%".
std::string Percent(double rate) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%", rate * 100);
    return text;
}

// The floors a level really uses: its highest floor holding a tile, counted from one.
int UsedFloors(const LevelRecord& level) {
    // Floors are numbered from 0, so a tile on floor 2 makes three floors. A level without tiles
    // uses none.
    int highest = 0;
    for (const auto& slot : FieldTiles(level)) highest = std::max(highest, slot.place.floor + 1);
    return highest;
}

}  // namespace

// Walks the first levels in the order of their numbers, across episodes, and compares each with
// those before it. A missing number is passed over, so its successor is compared with the nearest
// lower level. If a number occurs twice, the later one in the input counts. The map points into
// episodes, which must stay unchanged meanwhile.
std::vector<Finding> FirstSessionFindings(const std::vector<EpisodeLevels>& episodes) {
    std::map<int, std::pair<int, const LevelRecord*>> ramp;  // level number: episode and level
    for (const auto& episode : episodes)
        for (const auto& level : episode.levels)
            if (level.number >= 1 && level.number <= kFirstSessionLevels)
                ramp[level.number] = {episode.episode, &level};
    std::vector<Finding> findings;
    const char* rule = "first session";
    int previousTiles = 0, mostFloors = 0;
    for (auto& [number, entry] : ramp) {
        auto& [episode, level] = entry;
        const int tiles = static_cast<int>(FieldTiles(*level).size());
        const int floors = UsedFloors(*level);
        // episode and number are structured bindings, which not every compiler lets a lambda
        // capture by a plain &, so they are captured as copies.
        auto finding = [&, episode = episode, number = number](const std::string& message) {
            findings.push_back({episode, number, rule, message});
        };
        // previousTiles is 0 at the first level, which therefore has nothing to be compared with.
        // The message cuts the limit to a whole number, which changes nothing for whole tiles: if
        // the limit is 37.5, then 38 is too many and the message says at most 37.
        if (previousTiles > 0 && tiles > previousTiles * kFirstSessionGrowth)
            finding(std::to_string(tiles) + " tiles after " + std::to_string(previousTiles) +
                    " on the level before: at most " +
                    std::to_string(static_cast<int>(previousTiles * kFirstSessionGrowth)));
        // Compared with the most floors of all earlier levels, not with the last one: after levels
        // with 1, 2 and 1 floors, 3 are allowed and 4 are not.
        if (mostFloors > 0 && floors > mostFloors + 1)
            finding(std::to_string(floors) + " floors where the levels before use at most " +
                    std::to_string(mostFloors) + ": one new floor at a time");
        if (level->tutorial != TutorialType::NONE && tiles * kSecondsPerTap > kTutorialSessionSeconds)
            finding("a tutorial of " + std::to_string(tiles) + " tiles takes " +
                    std::to_string(static_cast<int>(tiles * kSecondsPerTap)) + " s: at most " +
                    std::to_string(static_cast<int>(kTutorialSessionSeconds)) + " s");
        previousTiles = tiles;
        mostFloors = std::max(mostFloors, floors);
    }
    return findings;
}

// Plays each level options.plays times and returns one result per level, ordered by number. The
// work list points into episodes, so these must outlive the call, while the results are copies and
// need nothing from them.
std::vector<LevelResult> MeasureLevels(const std::vector<EpisodeLevels>& episodes,
                                       const CheckOptions& options) {
    std::vector<std::pair<int, const LevelRecord*>> work;
    for (const auto& episode : episodes)
        for (const auto& level : episode.levels) work.push_back({episode.episode, &level});
    std::sort(work.begin(), work.end(), [](auto& a, auto& b) { return a.second->number < b.second->number; });

    // Sized before the threads start: each worker writes only to the places it has drawn, so the
    // results need no lock and the vector never moves.
    std::vector<LevelResult> results(work.size());
    std::atomic<size_t> next{0};
    std::mutex report;
    int done = 0;
    auto run = [&] {
        // The atomic counter gives each index to one worker only. Whoever draws an index past the
        // end stops, so a thread with quick levels simply takes more of them.
        for (size_t i; (i = next++) < work.size();) {
            const LevelRecord& level = *work[i].second;
            LevelResult& result = results[i];
            result.episode = work[i].first;
            result.number = level.number;
            result.tiles = static_cast<int>(FieldTiles(level).size());
            // This is the count the level itself states, not the one UsedFloors works out for the
            // first session rules.
            result.floors = level.floors;
            result.width = level.width;
            result.height = level.height;
            result.colours = DealtColourCount(level);
            result.tutorial = level.tutorial;
            result.rate = MeasureWinRate(level, options.plays);
            result.sessionSeconds = result.tiles * kSecondsPerTap;
            // Taken only after the slow part, so the workers do not hold each other up while
            // playing. It guards done and lets only one progress call run at a time, though the
            // calls come from the worker threads.
            std::lock_guard lock(report);
            ++done;
            if (options.progress) options.progress(done, static_cast<int>(work.size()));
        }
    };
    std::vector<std::thread> workers;
    for (int i = 0; i < AvailableCores(); ++i) workers.emplace_back(run);
    // The workers use the local variables by reference, so all of them have to end before the
    // function returns.
    for (auto& worker : workers) worker.join();
    return results;
}

CheckReport CheckFolder(const std::filesystem::path& folder, const CheckOptions& options) {
    CheckReport report;
    auto check = ValidateFolder(folder);
    // Only the findings are moved out; the episodes in check are still needed below.
    report.findings = std::move(check.findings);
    for (Finding& finding : FirstSessionFindings(check.episodes))
        report.findings.push_back(std::move(finding));
    // With any finding the levels stay empty and the long simulation is not run.
    if (report.findings.empty()) report.levels = MeasureLevels(check.episodes, options);
    return report;
}

void PrintTable(std::ostream& out, const std::vector<LevelResult>& levels) {
    out << "level  ep  tiles floors board colours   win    time  tutorial\n";
    for (const auto& level : levels) {
        char line[160];
        // The strings made by Percent and EnumName are temporaries that live until the call ends,
        // so their c_str() pointers are good for this one call and must not be kept.
        std::snprintf(
            line, sizeof line, "%5d %3d %6d %6d %2dx%-2d %7d %6s %5.0fs  %s\n", level.number, level.episode,
            level.tiles, level.floors, level.width, level.height, level.colours,
            Percent(level.rate.Rate()).c_str(), level.sessionSeconds,
            level.tutorial == TutorialType::NONE ? "" : Pellic::Utils::EnumName(level.tutorial).c_str());
        out << line;
    }
}

// Writes one JSON object per line and a summary as the last line, so a reader can take the output
// line by line. The ordered type keeps the members in the order written here.
void PrintJson(std::ostream& out, const std::vector<LevelResult>& levels) {
    double sum = 0;
    for (const auto& level : levels) {
        nlohmann::ordered_json line = {
            {"episode", level.episode},      {"level", level.number},
            {"tiles", level.tiles},          {"floors", level.floors},
            {"width", level.width},          {"height", level.height},
            {"colours", level.colours},      {"tutorial", Pellic::Utils::EnumName(level.tutorial)},
            {"plays", level.rate.plays},     {"wins", level.rate.wins},
            {"win_rate", level.rate.Rate()}, {"session_seconds", level.sessionSeconds}};
        out << line.dump() << "\n";
        sum += level.rate.Rate();
    }
    // The mean counts each level once, whatever its number of plays. Without levels it is 0, which
    // avoids dividing by zero.
    nlohmann::ordered_json summary = {
        {"levels", levels.size()},
        {"mean_win_rate", levels.empty() ? 0.0 : sum / static_cast<double>(levels.size())}};
    out << summary.dump() << "\n";
}

void PrintSummary(std::ostream& out, const std::vector<LevelResult>& levels) {
    // The code below reads the first level, so an empty list prints nothing.
    if (levels.empty()) return;
    double firstTen = 1;
    const LevelResult* lowest = &levels.front();
    int hard = 0, hardInBand = 0;
    double shortest = 1e9, longest = 0;
    for (const auto& level : levels) {
        double rate = level.rate.Rate();
        if (level.number <= 10) firstTen = std::min(firstTen, rate);
        // Only a strictly lower rate replaces the level, so among equals the first one is named.
        if (rate < lowest->rate.Rate()) lowest = &level;
        // A rate of 0.6 is no longer hard, and 0.3 still lies in the band: 0.45 counts in both
        // numbers, 0.25 only as hard.
        if (rate < 0.6) {
            ++hard;
            if (rate >= 0.3) ++hardInBand;
        }
        // Level 1 is left out of the range of session lengths.
        if (level.number > 1) {
            shortest = std::min(shortest, level.sessionSeconds);
            longest = std::max(longest, level.sessionSeconds);
        }
    }
    // The number of plays is read from the first level and stands for all, as MeasureLevels gives
    // them the same options.
    out << levels.size() << " levels, " << levels.front().rate.plays
        << " plays each; lowest win rate of levels 1-10: " << Percent(firstTen) << "; below 60 %: " << hard
        << " levels (" << hardInBand << " of them 30-60 %); lowest: level " << lowest->number << " at "
        << Percent(lowest->rate.Rate()) << "; sessions (level 2 on, " << kSecondsPerTap
        << " s a tap): " << shortest << "-" << longest << " s\n";
}

std::string DifficultyChart(const std::vector<LevelResult>& levels) {
    const int width = 1200, height = 420, left = 50, right = 20, top = 30, bottom = 40;
    const int plotW = width - left - right, plotH = height - top - bottom;
    // Relies on the levels being sorted. The lower bound of 1 keeps px from dividing by zero.
    const int last = levels.empty() ? 1 : std::max(1, levels.back().number);
    // Puts a level in the middle of its slot: with 100 levels the plot is 1130 wide, so level 1
    // lies at 55.65 and level 100 at 1174.35, both half a slot from the edge.
    auto px = [&](double level) { return left + plotW * (level - 0.5) / last; };
    // y grows downwards in SVG, so the rate is turned over: 1 lies at 30, 0 at 380 and 0.6 at 170.
    auto py = [&](double rate) { return top + plotH * (1 - rate); };
    // Shared by all the pieces below. snprintf cuts a piece at 255 characters, so longer text has
    // to be put together in a string, as the line through the levels is.
    char buffer[256];
    std::string svg;
    std::snprintf(
        buffer, sizeof buffer,
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" font-family=\"sans-serif\" "
        "font-size=\"12\">\n<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n",
        width, height);
    svg += buffer;
    std::snprintf(
        buffer, sizeof buffer,
        "<text x=\"%d\" y=\"18\" font-size=\"14\">Win rate by level (simulated player, no boosters)</text>\n",
        left);
    svg += buffer;
    // The bands: the hard levels' 30-60 %, and the floor at 10 %.
    std::snprintf(buffer, sizeof buffer,
                  "<rect x=\"%d\" y=\"%.1f\" width=\"%d\" height=\"%.1f\" fill=\"#fde2c8\"/>\n", left,
                  py(0.6), plotW, py(0.3) - py(0.6));
    svg += buffer;
    // One grid line and label per 10 %, with the floor at 10 % in red. The labels end 4 to the
    // left of the plot and sit 4 lower than their line, which brings the text level with it.
    for (int tick = 0; tick <= 100; tick += 10) {
        std::snprintf(
            buffer, sizeof buffer,
            "<line x1=\"%d\" y1=\"%.1f\" x2=\"%d\" y2=\"%.1f\" stroke=\"%s\"/><text x=\"%d\" y=\"%.1f\" "
            "text-anchor=\"end\">%d%%</text>\n",
            left, py(tick / 100.0), left + plotW, py(tick / 100.0),
            tick == 10 || tick == 95 ? "#c33" : "#ddd", left - 4, py(tick / 100.0) + 4, tick);
        svg += buffer;
    }
    // 95 % lies between two ticks, so it gets a dashed line of its own, at y 47.5.
    std::snprintf(
        buffer, sizeof buffer,
        "<line x1=\"%d\" y1=\"%.1f\" x2=\"%d\" y2=\"%.1f\" stroke=\"#c33\" stroke-dasharray=\"4 3\"/>\n",
        left, py(0.95), left + plotW, py(0.95));
    svg += buffer;
    // Widens the step as the levels grow in number, so that up to 400 levels there are at most ten
    // labels: 100 levels are marked every 10, 400 every 40.
    int step = last <= 100 ? 10 : last <= 400 ? 40 : 100;
    for (int level = step; level <= last; level += step) {
        std::snprintf(buffer, sizeof buffer, "<text x=\"%.1f\" y=\"%d\" text-anchor=\"middle\">%d</text>\n",
                      px(level), top + plotH + 16, level);
        svg += buffer;
    }
    std::snprintf(buffer, sizeof buffer, "<text x=\"%d\" y=\"%d\" text-anchor=\"middle\">level</text>\n",
                  left + plotW / 2, height - 6);
    svg += buffer;
    // A line through every level, and a dot coloured by how hard the level plays.
    std::string line = "<polyline fill=\"none\" stroke=\"#3a7bd5\" stroke-width=\"0.8\" points=\"";
    for (const auto& level : levels) {
        std::snprintf(buffer, sizeof buffer, "%.1f,%.1f ", px(level.number), py(level.rate.Rate()));
        line += buffer;
    }
    svg += line + "\"/>\n";
    // A second pass, because SVG paints in the order of the text: the dots have to come after the
    // line to lie on top of it.
    for (const auto& level : levels) {
        double rate = level.rate.Rate();
        // The limits belong to the easier side: exactly 0.1 is orange and exactly 0.6 is blue.
        // Levels below 0.6 also get a larger dot, so they stand out among many.
        const char* colour = rate < 0.1 ? "#b00" : rate < 0.6 ? "#e67e22" : "#3a7bd5";
        std::snprintf(buffer, sizeof buffer,
                      "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"%s\" stroke=\"none\"/>\n",
                      px(level.number), py(rate), rate < 0.6 ? 2.5 : 1.2, colour);
        svg += buffer;
    }
    svg += "</svg>\n";
    return svg;
}
