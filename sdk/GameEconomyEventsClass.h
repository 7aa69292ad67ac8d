// The facade's economy events: currency earned and spent, handed to every handler of the economy
// list with a key naming the operation. Nothing happens on a development host. The game itself
// does not call them today.
#pragma once

#include <string>
#include <utility>

namespace beacon {

class GameEconomyEventsClass {
public:
    explicit GameEconomyEventsClass(std::string debugName) : debugName_(std::move(debugName)) {}

    void Earned_Soft_Currency(int amount, const std::string& type, const std::string& where);
    void Spent_Soft_Currency(int amount, const std::string& type, const std::string& where);
    void Earned_Hard_Currency(int amount, const std::string& type, const std::string& where);
    void Spent_Hard_Currency(int amount, const std::string& type, const std::string& where);

private:
    void Raise(const char* operation, int amount, const std::string& type, const std::string& where);

    std::string debugName_;
};

}  // namespace beacon
