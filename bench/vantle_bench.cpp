// Speed of the paths that run often or on data that can grow: table files, header parsing and the
// once-a-second events check. Run with `make bench`.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "app/clock.h"
#include "app/prompts.h"
#include "mail/message.h"
#include "reminders/timed_events.h"
#include "table/record_table.h"

namespace vantle {
namespace {

struct SilentPrompts : Prompts {
    void Plain(const std::string&) override {}
    void Error(const std::string&) override {}
    void Information(const std::string&) override {}
    void ErrorReport(const std::string&) override {}
};

struct StillClock : Clock {
    LocalDateTime now{2026, 12, 12, 9, 30, 0, 0};
    LocalDateTime Now() const override { return now; }
};

std::string TempFolder() {
    std::string pattern = "/tmp/vantle-bench-XXXXXX";
    return mkdtemp(pattern.data());
}

void TableFileRoundTrip(benchmark::State& state) {
    RecordTable table;
    for (int i = 0; i < state.range(0); ++i) {
        RecordRow* row = table.AddRow();
        for (int c = 0; c < 10; ++c) {
            row->SetValue(c, std::string(20 + c, static_cast<char>('a' + c)));
        }
    }
    const std::string path = TempFolder() + "/reminder.dat";
    for (auto _ : state) {
        table.SaveToFile(path);
        RecordTable loaded;
        loaded.LoadFromFile(path);
        benchmark::DoNotOptimize(loaded.Count());
    }
    unlink(path.c_str());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TableFileRoundTrip)->Arg(10)->Arg(1000);

void ProcessHeaders(benchmark::State& state) {
    const TmsHeaders lines = {
        "Return-Path: <ann@example.com>",
        "Received: from mail.example.com (mail.example.com [192.0.2.1])",
        "\tby pop.example.com with ESMTPS id 123; Tue, 1 Dec 2026 09:15:00 +0100",
        "From: \"Smith, Ann\" <ann@example.com>",
        "To: Bob <bob@example.com>, carol@example.com",
        "Subject: =?UTF-8?B?R3LDvMOfZSBhdXMgTcO8bmNoZW4sIHVuZCBub2NoIGVpbiBsYW5nZXIgVGV4dA==?=",
        " =?UTF-8?Q?_mit_Fortsetzung?=",
        "Date: Tue, 1 Dec 2026 09:15:00 +0100",
        "MIME-Version: 1.0",
        "Content-Type: text/plain; charset=UTF-8",
        "",
        "Hello",
        ".",
    };
    TmsMessage message;
    for (auto _ : state) {
        message.ClearMessage();
        message.ProcessHeaders(lines);
        benchmark::DoNotOptimize(message.Subject.size());
    }
}
BENCHMARK(ProcessHeaders);

void CheckEvents(benchmark::State& state) {
    SilentPrompts prompts;
    StillClock clock;
    ThvTimedEvents engine(clock, prompts);
    for (int i = 0; i < state.range(0); ++i) {
        ThvEvent& event = engine.Events().Add();
        event.SetTheTime("10:00:00");  // never due at the bench's 09:30
        event.Days = kAllDays;
    }
    long tick = 0;
    for (auto _ : state) {
        // One new second per check, as the running program sees; days roll over as they go.
        const long t = tick++ % 86400;
        clock.now.day = 1 + static_cast<int>((tick / 86400) % 28);
        clock.now.hour = static_cast<int>(t / 3600);
        clock.now.minute = static_cast<int>(t / 60 % 60);
        clock.now.second = static_cast<int>(t % 60);
        engine.CheckEvents();
    }
}
BENCHMARK(CheckEvents)->Arg(10)->Arg(1000);

}  // namespace
}  // namespace vantle
