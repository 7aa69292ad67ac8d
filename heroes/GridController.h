// A grid of square cells 2 units apart, built when the scene starts: cell lookup by world
// position, free rectangles for hero footprints, and locked cells remembered for the level run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Template.h"
#include "engine/Wiring.h"
#include "engine/render/Material.h"
#include "foundation/SaveData.h"

namespace game {

class GridCell;
class GridLayout;

struct CellKeyHash {
    size_t operator()(const glm::ivec3& key) const {
        const uint64_t h = (static_cast<uint64_t>(static_cast<uint32_t>(key.x)) * 0x9E3779B97F4A7C15ull) ^
                           (static_cast<uint64_t>(static_cast<uint32_t>(key.y)) * 0xC2B2AE3D27D4EB4Full) ^
                           (static_cast<uint64_t>(static_cast<uint32_t>(key.z)) * 0x165667B19E3779F9ull);
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

// Columns run towards world +X and rows towards −Z from the controller's position O: column c,
// row r has its centre at (O.x + 2c, O.y, O.z − 2r). Footprint arrays list cells column by
// column: footprint column i, row j at index i × rows + j.
class GridController : public engine::Behaviour {
public:
    void DeclareWiring(engine::Wiring& w) const override {
        w.Required("gridCellTemplate", gridCellTemplate);
        w.RequiredFound("grid", grid);
    }
    static constexpr float GRID_CELL_SCALE = 2.0f;
    // Every grid of a scene shares this one record (see OnGridCellUnlocked).
    static constexpr const char* SAVE_NAME = "UnlockedGridCells";

    struct LockedCellInfo {
        int cellIndex = 0;   // 1-based position in creation order: row r, column c is r × columns + c + 1
        int unlockCost = 0;
    };

    struct Data : SaveData {
        std::vector<glm::ivec3> unlockedCellPoses;  // cell coordinates unlocked in this level run
        GK_JSON_MEMBER_FIELDS_DERIVED(Data, SaveData, unlockedCellPoses)
    };

    // Content settings.
    bool attackableGrid = false;           // heroes here fight and count as active
    glm::ivec2 gridSize{0};                // x = columns, y = rows
    uint32_t moveableLayer = 0;            // layers of the grids that accept a hero standing here
    std::vector<LockedCellInfo> lockedCellInfos;
    const engine::Template* gridCellTemplate = nullptr;
    std::vector<std::shared_ptr<engine::Material>> gridCellMaterials;  // used in turn: two make a chequerboard

    engine::Ref<GridLayout> grid;
    Data data;
    std::unordered_map<glm::ivec3, engine::Ref<GridCell>, CellKeyHash> cellDictionary;

    // Builds the cells, locking those of lockedCellInfos that the level run has not unlocked yet.
    void OnCreate() override;

    // The cell under a world position, or nullptr: x and z are rounded to whole numbers (halves to
    // even) and y is taken as 0 before the layout converts the point.
    virtual GridCell* GetGridCell(const glm::vec3& cellWorldPos) const;
    // The first rectangle of `size` (x columns, y rows) whose cells are all available, scanning
    // corners row by row from the origin; `gridCells` gets its cells in footprint order. False when
    // none fits or a size is not positive; `gridCells` is then meaningless.
    bool TryGetEmptyGridCells(glm::ivec2 size, std::vector<GridCell*>& gridCells) const;
    int GetAvailableCellCount() const;

    // The cell coordinates of a world position.
    glm::ivec3 CellCoordinates(const glm::vec3& worldPos) const;
    // World centre of column c, row r.
    glm::vec3 CellPosition(int column, int row) const;

    // Adds the cell to the shared record of unlocked cells and stores it at once. The record is
    // read again first, so the unlocks of the scene's other grids are kept.
    void OnGridCellUnlocked(GridCell* gridCell);

private:
    void BuildCells();
};

}  // namespace game
