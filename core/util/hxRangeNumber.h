// Number and interface ranges such as "1-4,7" or "0/1/3-0/2" parsed into a list of numbers and
// a port mask of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CRangeNumber {
public:
    virtual ~CRangeNumber() = default;

    virtual bool parseRange(std::string text) = 0;
    virtual bool isValidNumber(unsigned int number) = 0;

    static bool getSlot(std::string text, unsigned int& slot);
    // The port of "<prefix>/<port>[/<onu>]": the prefix is "0", or on boards with the cPON
    // feature "gp" (ports as they are) or "xgs" (ports after the first 16).
    static bool getPort(std::string text, unsigned int& port);
    static bool getInterface(std::string text, unsigned int& interface);
    // Ports 1 to 16 carry ONUs 1 to 128, ports 17 to 32 ONUs 1 to 256.
    static bool isValidInterface(unsigned int port, unsigned int onu);

    std::vector<unsigned int> numbers;
    std::string mask;  // bit number + 1 set for every parsed number
    int32_t lowerBound = 0;
    int32_t upperBound = 0;
    bool checkBounds = false;
    uint32_t onusPerPort = 0;
};

class CRangeIntegerNumber : public CRangeNumber {
public:
    // Words (commas count as blanks) are numbers or "first-last"; number n sets mask bit n + 1. false at a number that
    // isValidNumber refuses, at a word that is no number, and at more than one "-"; a range
    // whose last number is missing or below its first ends the reading with true.
    bool parseRange(std::string text) override;
    bool isValidNumber(unsigned int number) override;
};

class CRangeInterfaceNumber : public CRangeNumber {
public:
    // Words (commas count as blanks): "<prefix>/<port>/<onu>" (ONU number (port - 1) *
    // onusPerPort + onu), "<prefix>/<port>" (all of the port's ONUs), a plain number, or two of
    // these joined by "-"; number n sets mask bit n. Ends as CRangeIntegerNumber::parseRange.
    bool parseRange(std::string text) override;
    bool isValidNumber(unsigned int number) override;
    // With bound checking, the number must be one of the port's ONUs:
    // (port - 1) * onusPerPort + 1 to port * onusPerPort.
    bool isValidNumber(unsigned int number, unsigned int port);
};
