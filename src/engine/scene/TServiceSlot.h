// TServiceSlot: the process-wide install point of one service the engine reaches through an
// interface. A room implements the interface and installs its object (start-up, or a test's
// fake); callers take the installed one and do nothing while none is installed.
#pragma once

template <class TService>
class TServiceSlot
{
public:
    // The installed service (not owned), or null.
    static TService* Get() { return Slot(); }
    // Installs a service (not owned); null uninstalls.
    static void Install(TService* service) { Slot() = service; }

private:
    static TService*& Slot()
    {
        static TService* installed = nullptr;
        return installed;
    }
};
