// Grid controller: building the cells, lookups, free rectangles and the shared unlock record.
#include "heroes/GridController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "battle/ResumeDataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "heroes/GridCell.h"
#include "heroes/GridLayout.h"

namespace game {

namespace {
// Builds a grid of cells from a template and finds them again by world position. OnCreate gets the
// layout and the unlock record before BuildCells runs, because building needs the layout for the
// keys and the record to decide which cells start locked. Building and lookup both turn positions
// into keys through CellCoordinates, so the layout must not move or change relative to the cells
// afterwards. A cell that is unlocked reports back through its event, and its key is saved so that
// a later build leaves it open.
std::string KeyText(const glm::ivec3& key) {
    return "(" + std::to_string(key.x) + ", " + std::to_string(key.y) + ", " + std::to_string(key.z) + ")";
}

void AddUnique(std::vector<glm::ivec3>& list, const glm::ivec3& key) {
    if (std::find(list.begin(), list.end(), key) == list.end()) list.push_back(key);
}
}  // namespace

void GridController::OnCreate() {
    grid = gameObject().GetComponentInParent<GridLayout>();
    if (!grid) engine::Log::Error("GridController " + name() + " has no GridLayout above it: its cells cannot be found");
    // When loading fails the record starts empty, so no cell counts as unlocked yet.
    if (!ResumeDataManager::TryLoad(SAVE_NAME, data)) data = Data{};
    BuildCells();
}

void GridController::BuildCells() {
    if (!gridCellTemplate) {
        engine::Log::Error("GridController " + name() + " has no gridCellTemplate");
        return;
    }
    const int columns = std::max(gridSize.x, 0);
    const int rows = std::max(gridSize.y, 0);
    bool reportedMaterials = false;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            engine::GameObject& object =
                engine::Instantiate(*gridCellTemplate, CellPosition(c, r), glm::quat(1, 0, 0, 0), &transform());
            object.SetLayer(gameObject().layer());

            if (auto* renderer = object.GetComponentInChildren<engine::MeshRenderer>()) {
                if (!gridCellMaterials.empty()) {
                    // With two materials, column 0 row 0 takes index 0, its neighbours at column 1
                    // or row 1 take index 1, and column 1 row 1 takes 0 again.
                    renderer->SetSharedMaterial(gridCellMaterials[static_cast<size_t>(c + r) % gridCellMaterials.size()]);
                } else if (!reportedMaterials) {
                    engine::Log::Error("GridController " + name() + ": the cell template has a mesh but gridCellMaterials is empty");
                    reportedMaterials = true;
                }
            }

            GridCell* cell = object.GetComponentInChildren<GridCell>(true);
            if (!cell) {
                engine::Log::Error("GridController " + name() + ": the cell template has no GridCell");
                return;
            }
            // Without a layout each cell would get the key (0, 0, 0), so the cells are still
            // created but none is registered or locked.
            if (!grid) continue;
            const glm::ivec3 key = CellCoordinates(cell->transform().position());
            // The key comes from where the cell really stands, not from c and r. On a clash the
            // first cell keeps the key; the later one stays in the scene but cannot be looked up
            // and is never locked here.
            if (!cellDictionary.try_emplace(key, cell).second) {
                engine::Log::Error("GridController " + name() + ": two cells map to " + KeyText(key) +
                                   "; the grid layout does not match the 2-unit cell spacing");
                continue;
            }

            // Only the first entry naming this position counts, so a repeated entry cannot lock twice.
            const int position = r * columns + c + 1;
            // In a grid of 5 columns, row 1 column 2 has position 1 × 5 + 2 + 1 = 8, so an entry
            // with cellIndex 8 locks it.
            const auto info = std::find_if(lockedCellInfos.begin(), lockedCellInfos.end(),
                                           [&](const LockedCellInfo& i) { return i.cellIndex == position; });
            if (info == lockedCellInfos.end()) continue;
            const auto& unlocked = data.unlockedCellPoses;
            if (std::find(unlocked.begin(), unlocked.end(), key) != unlocked.end()) continue;
            cell->SetLockedState(true);
            cell->SetUnlockCost(info->unlockCost);
            // Only cells that start locked are listened to; locking above raises no event.
            cell->GridCellUnlockedEvent.Subscribe<&GridController::OnGridCellUnlocked>(this);
        }
    }
}

glm::vec3 GridController::CellPosition(int column, int row) const {
    return transform().position() + glm::vec3(GRID_CELL_SCALE * static_cast<float>(column), 0.0f,
                                               -GRID_CELL_SCALE * static_cast<float>(row));
}

glm::ivec3 GridController::CellCoordinates(const glm::vec3& worldPos) const {
    const GridLayout* layout = grid.Get();
    return layout ? layout->WorldToCell(worldPos) : glm::ivec3(0);
}

GridCell* GridController::GetGridCell(const glm::vec3& cellWorldPos) const {
    // WorldToCell turns a coordinate that is not finite into 0, which may belong to a real cell,
    // so such points are refused here. The y value needs no check because it is replaced by 0.
    if (!grid || !std::isfinite(cellWorldPos.x) || !std::isfinite(cellWorldPos.z)) return nullptr;
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const glm::vec3 point(std::nearbyint(cellWorldPos.x), 0.0f, std::nearbyint(cellWorldPos.z));
    const auto it = cellDictionary.find(CellCoordinates(point));
    return it == cellDictionary.end() ? nullptr : it->second.Get();
}

bool GridController::TryGetEmptyGridCells(glm::ivec2 size, std::vector<GridCell*>& gridCells) const {
    gridCells.clear();
    if (size.x <= 0 || size.y <= 0 || size.x > gridSize.x || size.y > gridSize.y) return false;
    gridCells.assign(static_cast<size_t>(size.x) * static_cast<size_t>(size.y), nullptr);
    // The corner stops where the rectangle still fits: 4 rows and a height of 2 allow i from 0 to
    // 2.
    for (int i = 0; i + size.y <= gridSize.y; ++i) {
        for (int j = 0; j + size.x <= gridSize.x; ++j) {
            bool fits = true;
            for (int k = 0; k < size.y && fits; ++k) {
                for (int l = 0; l < size.x; ++l) {
                    GridCell* cell = GetGridCell(CellPosition(j + l, i + k));
                    // A position the layout maps to no cell counts as unavailable.
                    if (!cell || !cell->IsAvailable()) {
                        fits = false;
                        // This leaves only the column loop; the test of fits in the row loop ends
                        // the rest.
                        break;
                    }
                    // For 2 columns by 3 rows, l = 1 and k = 0 give index 3, after the three cells
                    // of column 0. Cells left from a failed corner do no harm, since a corner that
                    // fits overwrites every slot.
                    gridCells[static_cast<size_t>(l * size.y + k)] = cell;
                }
            }
            if (fits) return true;
        }
    }
    return false;
}

int GridController::GetAvailableCellCount() const {
    int count = 0;
    for (const auto& [key, cell] : cellDictionary)
        if (const GridCell* c = cell.Get(); c && c->IsAvailable()) ++count;
    return count;
}

void GridController::OnGridCellUnlocked(GridCell* gridCell) {
    if (!gridCell) return;
    // The cell is recorded once; unlocking it again does not save again through this grid.
    gridCell->GridCellUnlockedEvent.Unsubscribe<&GridController::OnGridCellUnlocked>(this);
    Data stored;
    if (ResumeDataManager::TryLoad(SAVE_NAME, stored)) {
        // If the stored record holds A and B while this grid knows A and C, the result is A, B and
        // C. If loading fails, this grid's own list is kept and saved.
        for (const glm::ivec3& key : data.unlockedCellPoses) AddUnique(stored.unlockedCellPoses, key);
        data = std::move(stored);
    }
    AddUnique(data.unlockedCellPoses, CellCoordinates(gridCell->transform().position()));
    ResumeDataManager::Save(SAVE_NAME, data);
}

}  // namespace game
