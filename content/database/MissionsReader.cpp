// Reading missions.json.
#include "content/database/MissionsReader.h"

#include <fmt/format.h>

#include "content/database/ContentDatabase.h"
#include "content/database/ItemReader.h"

namespace game {

// Reads the missions in file order and then checks that each countable event has one. ReadMission
// stores a mission and enters it as the holder of its event, and the closing check goes through
// those holders. That check is skipped if the list is empty or a mission's event was unreadable,
// because the gap it would report may come from that fault.
void MissionsReader::Read(ContentReader& r) {
    const engine::JsonValue& list = r.Array(r.root(), "", "missions", true, 1);
    r.ForEachObject(list, "missions",
                    [&](const engine::JsonValue& entry, const std::string& at) { ReadMission(r, entry, at); });
    if (list.empty() || countsUnread_) return;
    // Every holder needs its mission, or that progress is never counted.
    for (const Named<MissionEvent>& event : MISSION_EVENTS)
        if (!db_.MissionFor(event.value)) r.Error("missions", fmt::format("no mission counts \"{}\"", event.name));
}

// Reads a mission with its stages and rejects it if its name is empty or clashes with a stored
// one. Both name checks come before the event is claimed, so a rejected mission never becomes a
// holder.
void MissionsReader::ReadMission(ContentReader& r, const engine::JsonValue& entry, const std::string& at) {
    auto mission = std::make_unique<MissionSO>();
    mission->name = r.String(entry, at, "name", std::nullopt);
    const std::optional<MissionEvent> counts = r.Choice(entry, at, "counts", MISSION_EVENTS, "event");
    if (!counts) countsUnread_ = true;
    mission->description = r.String(entry, at, "description", std::nullopt);
    mission->isRepeating = r.Bool(entry, at, "isRepeating", std::nullopt);
    const ItemReader items(db_, read_);
    const std::string stagesAt = ContentReader::Join(at, "rewards");
    r.ForEachObject(r.Array(entry, at, "rewards", true, 1), stagesAt,
                    [&](const engine::JsonValue& stage, const std::string& stageAt) {
                        MissionSO::Reward reward;
                        // The progress bar divides by it.
                        reward.targetProgress = r.Int(stage, stageAt, "targetProgress", std::nullopt, 1);
                        // A stage whose reward did not resolve is still added, so the later stages
                        // keep their positions.
                        if (std::optional<Item> item = items.Read(r, stage, stageAt)) reward.item = *item;
                        mission->rewards.push_back(reward);
                    });
    if (mission->name.empty()) return;
    const std::string nameAt = ContentReader::Join(at, "name");
    // The name is the save key of the progress, and with MissionLevel appended, of the stage.
    for (const auto& other : db_.missions_) {
        if (other->name == mission->name) {
            r.Error(nameAt, "\"" + mission->name + "\" is used by an earlier mission");
            return;
        }
        // If one name equals the other plus the suffix, the stage key of the shorter is the
        // progress key of the longer. Either mission may come first in the file, so both
        // directions are tested.
        if (other->name + MissionSO::LEVEL_KEY_SUFFIX == mission->name ||
            mission->name + MissionSO::LEVEL_KEY_SUFFIX == other->name) {
            r.Error(nameAt, fmt::format("\"{}\" and \"{}\" share a save key", mission->name, other->name));
            return;
        }
    }
    if (counts) {
        // A reference to the slot itself, so that assigning to it below registers the mission. The
        // first mission for an event keeps the slot; a second is reported but still listed.
        MissionSO*& holder = db_.missionFor_[static_cast<size_t>(*counts)];
        if (holder) {
            r.Error(ContentReader::Join(at, "counts"),
                    fmt::format("\"{}\" is counted by the earlier mission \"{}\"",
                                MISSION_EVENTS[static_cast<size_t>(*counts)].name, holder->name));
        } else {
            // The plain pointer stays valid after the move below, which passes on ownership only.
            holder = mission.get();
        }
    }
    db_.missions_.push_back(std::move(mission));
}

}  // namespace game
