#pragma once

// TSendGuard: clears a panel's send guard for its own lifetime and then restores exactly the value
// it found. A refresh nested inside a handler (a mirrored control, a chain of linked sliders)
// therefore leaves the guard as the outer code had it, instead of setting it true behind its back.

class TSendGuard {
public:
    explicit TSendGuard(bool& guard) : FGuard(guard), FFound(guard) { guard = false; }
    ~TSendGuard() { FGuard = FFound; }
    TSendGuard(const TSendGuard&) = delete;
    TSendGuard& operator=(const TSendGuard&) = delete;

private:
    bool& FGuard;
    const bool FFound;
};
