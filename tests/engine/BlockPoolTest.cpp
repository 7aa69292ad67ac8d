// The block pool: size classes, reuse, bounds, release at engine shutdown and thread exit, and
// AddressSanitizer poisoning of free blocks; tweens, sequences and routines reusing their memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "engine/BlockPool.h"
#include "engine/Engine.h"
#include "engine/RoutineScheduler.h"
#include "engine/Sequence.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/TweenShortcuts.h"
#include "engine/backend/headless/Harness.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with this macro, while Clang answers through __has_feature. The
// Clang query sits in a nested #if because a preprocessor without __has_feature could not parse
// the call inside the #elif condition.
#define GK_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GK_TEST_ASAN 1
#endif
#endif
#ifdef GK_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

using namespace engine;

namespace {

// A running total, so the tests compare two readings and do not expect an absolute value.
uint64_t HeapAllocations() { return BlockPool::GetStats().heapAllocations; }

// The counters are never reset, so they add up over all rounds played on the same component.
struct Animated : Behaviour {
    float value = 0;
    int completions = 0;
    int routineSteps = 0;

    Routine Inner() {
        co_await NextFrame{};
        ++routineSteps;
    }
    // One full run adds 2 to routineSteps: one from Inner, a frame after the wait ends, and one
    // here once Inner has returned. Awaiting Inner makes a second routine, which needs memory of
    // its own.
    Routine Outer(float seconds) {
        co_await WaitSeconds(seconds);
        co_await Inner();
        ++routineSteps;
    }
    // Has no end of its own, so it runs until StopRoutine or the engine's shutdown removes it.
    Routine Forever() {
        while (true) co_await NextFrame{};
    }
};

// One round of everything that takes pooled memory: value tweens (one killed half-way), a punch,
// a sequence with nested tweens and a callback, routines with a nested one, and one stopped.
void PlayRound(Harness& h, Animated& a) {
    // The callbacks capture this pointer, so the component has to outlive the tweens started here.
    Animated* p = &a;
    TweenHandle finished =
        TweenFloat(p, [p] { return p->value; }, [p](float v) { p->value = v; }, 1.0f, 0.1f).OnComplete([p] {
            ++p->completions;
        });
    TweenHandle killed = TweenFloat(p, [p] { return p->value; }, [p](float v) { p->value = v; }, 2.0f, 1.0f);
    PunchScale(a.transform(), glm::vec3(0.2f), 0.1f);
    // Lasts 0.1 s: two joined tweens of 0.05 s, the callback, then another 0.05 s.
    NewSequence()
        .Append(TweenLocalPositionZ(a.transform(), 1.0f, 0.05f))
        .Join(TweenScale(a.transform(), 1.5f, 0.05f))
        .AppendCallback([p] { ++p->completions; })
        .Append(TweenScale(a.transform(), 1.0f, 0.05f));
    a.StartRoutine(a.Outer(0.05f));
    RoutineHandle forever = a.StartRoutine(a.Forever());
    // Three frames are 0.05 s, so the 1 s tween and the endless routine are both still running
    // when they are taken down.
    h.Step(3, 1.0 / 60.0);
    killed.Kill();
    a.StopRoutine(forever);
    // Brings the round to 15 frames or 0.25 s, past the longest finite animation of 0.1 s and the
    // routine's 0.05 s wait plus its extra frame.
    h.Step(12, 1.0 / 60.0);
    // A round must leave nothing running. Leftovers would keep their blocks, and the next round
    // would then need new memory.
    ASSERT_FALSE(finished.IsActive());
    ASSERT_EQ(h.engine().tweens().ActiveCount(), 0);
    ASSERT_EQ(h.engine().routines().runningCount(), 0u);
}

}  // namespace

TEST(BlockPoolTest, SizeClassesCoverEveryRequestWithLittleWaste) {
    struct Case {
        std::size_t size;
        std::size_t block;
    };
    // Block sizes go up in 16s to 128 and in coarser steps above: 129 becomes 160, 257 becomes
    // 320, 1025 becomes 1280. A request of 0 still gets 16 bytes, and 16385 comes back unrounded.
    const Case cases[] = {{0, 16},     {1, 16},     {16, 16},     {17, 32},     {128, 128},
                          {129, 160},  {160, 160},  {161, 192},   {256, 256},   {257, 320},
                          {1000, 1024}, {1025, 1280}, {16384, 16384}, {16385, 16385}};
    for (const Case& c : cases) EXPECT_EQ(BlockPool::BlockSize(c.size), c.block) << "size " << c.size;

    std::size_t previous = 0;
    for (std::size_t size = 1; size <= BlockPool::MAX_POOLED_SIZE; ++size) {
        const std::size_t block = BlockPool::BlockSize(size);
        ASSERT_GE(block, size);
        ASSERT_EQ(block % 16, 0u) << "size " << size;
        // Waste is limited to a quarter of the request plus 16 bytes. For 129 the limit is 129 +
        // 32 + 16 = 177, and the block is 160.
        ASSERT_LE(block, size + size / 4 + 16) << "size " << size;
        // A larger request never maps to a smaller block.
        ASSERT_GE(block, previous) << "size " << size;
        previous = block;
    }
}

TEST(BlockPoolTest, GivenBackBlocksAreReusedWithinTheirClassAndReleasedOnRequest) {
    // Empties this thread's lists, so the free counts below start at zero whatever ran before.
    BlockPool::ReleaseFree();
    const uint64_t heapBefore = HeapAllocations();
    void* first = BlockPool::Allocate(100);
    BlockPool::Deallocate(first, 100);
    EXPECT_EQ(BlockPool::GetStats().freeBlocks, 1u);
    // Free bytes count the whole 112-byte block, not the 100 bytes asked for.
    EXPECT_EQ(BlockPool::GetStats().freeBytes, BlockPool::BlockSize(100));

    void* sameClass = BlockPool::Allocate(97);  // 97 and 100 share the 112-byte class
    EXPECT_EQ(sameClass, first);
    void* otherClass = BlockPool::Allocate(150);
    EXPECT_NE(otherClass, first);
    // One for the 100-byte request and one for the 150-byte request; the 97-byte request was
    // served from the list.
    EXPECT_EQ(HeapAllocations() - heapBefore, 2u);

    // The size given back selects the list, so it has to fall in the same class as the size
    // allocated; 97 and 100 both do.
    BlockPool::Deallocate(sameClass, 97);
    BlockPool::Deallocate(otherClass, 150);
    EXPECT_EQ(BlockPool::GetStats().freeBlocks, 2u);
    BlockPool::ReleaseFree();
    EXPECT_EQ(BlockPool::GetStats().freeBlocks, 0u);
    EXPECT_EQ(BlockPool::GetStats().freeBytes, 0u);
}

TEST(BlockPoolTest, FreeListsAreBoundedAndLargeRequestsBypassThem) {
    BlockPool::ReleaseFree();
    constexpr std::size_t SIZE = 4096;
    const std::size_t capacity = BlockPool::MAX_FREE_BYTES_PER_CLASS / SIZE;
    std::vector<void*> blocks;
    // Ten blocks more than the list can hold. Giving them all back must leave exactly the capacity
    // on the list, with the surplus not kept.
    for (std::size_t i = 0; i < capacity + 10; ++i) blocks.push_back(BlockPool::Allocate(SIZE));
    for (void* b : blocks) BlockPool::Deallocate(b, SIZE);
    EXPECT_EQ(BlockPool::GetStats().freeBlocks, capacity);
    EXPECT_EQ(BlockPool::GetStats().freeBytes, BlockPool::MAX_FREE_BYTES_PER_CLASS);

    // One byte above the pooled maximum, so the block is not put on a list and the count stays as
    // it was.
    void* large = BlockPool::Allocate(BlockPool::MAX_POOLED_SIZE + 1);
    BlockPool::Deallocate(large, BlockPool::MAX_POOLED_SIZE + 1);
    EXPECT_EQ(BlockPool::GetStats().freeBlocks, capacity);
    BlockPool::ReleaseFree();
}

TEST(BlockPoolTest, EachThreadHasItsOwnListsReleasedWhenItEnds) {
    BlockPool::ReleaseFree();
    void* fromMain = BlockPool::Allocate(64);
    // The worker writes its readings here and the test checks them after join, which orders the
    // writes before the reads.
    std::size_t freeInWorker = 0;
    std::size_t freeInWorkerAfterAllocate = 0;
    std::thread worker([&] {
        BlockPool::Deallocate(fromMain, 64);  // a block may be given back on another thread
        freeInWorker = BlockPool::GetStats().freeBlocks;
        void* again = BlockPool::Allocate(64);
        freeInWorkerAfterAllocate = BlockPool::GetStats().freeBlocks;
        BlockPool::Deallocate(again, 64);  // left on the worker's list for its exit to release
    });
    worker.join();
    EXPECT_EQ(freeInWorker, 1u);
    EXPECT_EQ(freeInWorkerAfterAllocate, 0u);
    EXPECT_EQ(BlockPool::GetStats().freeBlocks, 0u);  // the main thread's lists never saw it
}

TEST(BlockPoolTest, TweensSequencesAndRoutinesReuseTheirMemoryAndShutdownReleasesIt) {
    BlockPool::ReleaseFree();
    {
        Harness h;
        Animated* a = nullptr;
        h.BuildScene([&](Scene& s) { a = &s.CreateObject("animated").AddComponent<Animated>(); });
        PlayRound(h, *a);  // warms the pool
        const uint64_t warm = HeapAllocations();

        // Each kind takes its memory off the warm free lists, not from the heap.
        const auto takesAPooledBlock = [](const auto& start) {
            // Fewer free blocks show that memory came off a list, and an unchanged heap count
            // shows that none came from elsewhere. Both are needed: a start that took no pooled
            // memory would pass the second check alone.
            const BlockPool::Stats before = BlockPool::GetStats();
            start();
            const BlockPool::Stats after = BlockPool::GetStats();
            return after.freeBlocks < before.freeBlocks && after.heapAllocations == before.heapAllocations;
        };
        EXPECT_TRUE(takesAPooledBlock([a] { TweenScale(a->transform(), 2.0f, 0.1f); })) << "value tween";
        EXPECT_TRUE(takesAPooledBlock([a] { PunchScale(a->transform(), glm::vec3(0.2f), 0.1f); })) << "punch";
        EXPECT_TRUE(takesAPooledBlock([] { NewSequence(); })) << "sequence";
        EXPECT_TRUE(takesAPooledBlock([a] { a->StartRoutine(a->Outer(0.05f)); })) << "routine";
        // Lets the four starts above finish, since PlayRound asserts that no tween or routine is
        // left running.
        h.Step(12, 1.0 / 60.0);
        for (int round = 0; round < 20; ++round) PlayRound(h, *a);
        EXPECT_EQ(HeapAllocations(), warm) << "a round took new memory although the pool was warm";
        // Each round completes one tween and one sequence callback, over the warming round and 20
        // more.
        EXPECT_EQ(a->completions, 2 * 21);
        // One more than the 21 rounds, because the routine started for the pooled block check also
        // ran to its end.
        EXPECT_EQ(a->routineSteps, 2 * 22);
        // Still running when the engine shuts down.
        TweenScale(a->transform(), 2.0f, 0.5f).SetLoops(-1, LoopType::Yoyo);
        // Together with the endlessly looping tween this leaves memory in use, which the shutdown
        // has to give back as well as the free blocks.
        a->StartRoutine(a->Forever());
        h.Step(2, 1.0 / 60.0);
    }
    EXPECT_EQ(BlockPool::GetStats().freeBlocks, 0u) << "the engine's shutdown keeps pooled memory";
}

#ifdef GK_TEST_ASAN

TEST(BlockPoolTest, FreeBlocksAndTailsArePoisonedUnderAddressSanitizer) {
    BlockPool::ReleaseFree();
    auto* block = static_cast<char*>(BlockPool::Allocate(40));  // a 48-byte block
    EXPECT_FALSE(__asan_region_is_poisoned(block, 40));
    EXPECT_TRUE(__asan_address_is_poisoned(block + 40));  // the tail beyond the request
    BlockPool::Deallocate(block, 40);
    EXPECT_TRUE(__asan_address_is_poisoned(block));
    // Checking the first and the last requested byte shows that poisoning covers the block and not
    // just its start.
    EXPECT_TRUE(__asan_address_is_poisoned(block + 39));

    // 33 bytes fall in the same 48-byte class, so the block comes back, but its usable part now
    // ends at 33 instead of 40. The poisoned tail follows the latest request.
    auto* again = static_cast<char*>(BlockPool::Allocate(33));
    ASSERT_EQ(again, block);
    EXPECT_FALSE(__asan_region_is_poisoned(again, 33));
    EXPECT_TRUE(__asan_address_is_poisoned(again + 33));
    BlockPool::Deallocate(again, 33);
    BlockPool::ReleaseFree();
}

TEST(BlockPoolDeathTest, UseAfterFreeAndDoubleFreeAreCaughtUnderAddressSanitizer) {
    // In this style the child process runs the test binary again instead of continuing from a
    // plain fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The pointer is volatile so that the optimizer cannot drop the store into the returned block.
    // The report says poison because the pool keeps the memory instead of freeing it to the heap.
    EXPECT_DEATH(
        {
            auto* block = static_cast<volatile char*>(BlockPool::Allocate(64));
            BlockPool::Deallocate(const_cast<char*>(block), 64);
            block[10] = 1;
        },
        "use-after-poison");
    // The expected text is the pool's own message about a repeated return, not a sanitizer report.
    EXPECT_DEATH(
        {
            void* block = BlockPool::Allocate(64);
            BlockPool::Deallocate(block, 64);
            BlockPool::Deallocate(block, 64);
        },
        "given back twice");
}

#endif
