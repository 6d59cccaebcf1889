// What a bookmark build reports to, and asks of, whoever runs it: the
// progress of its pages and whether to stop before the next one.
#pragma once

class BuildJob {
public:
    virtual ~BuildJob() = default;

    // The build begins over `pages` pages; called once, before any page.
    virtual void Begin(int pages) = 0;
    // Page `page` (0-based) of `pages` is about to be built.
    virtual void PageStarted(int page, int pages) = 0;
    // Asked before every page: true stops the build there.
    virtual bool CheckForCancel() = 0;
    // The build has ended, however it ended; called once when Begin was.
    virtual void End() = 0;
};
