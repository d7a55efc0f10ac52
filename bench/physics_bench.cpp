// One physics step of a runner-like track: 2,000 static trigger boxes, one per unit of z, and 64
// small shots flying down it at 40 units/s. In our world the boxes hang as the game's do, each on
// a child of a gate inside a section of the track. Ours side by side, step for step, with Bullet's
// collision world (dynamic-tree broadphase, and its sweep-and-prune as a second reference; each
// with its narrowphase, and with only the broadphase, as a world of triggers needs), with an
// independent floor that knows the boxes never move (sorted by z once, a binary search per shot)
// and with an all-pairs check. Before timing, all of them must report the same enter/exit stream
// over 10,000 steps. Figures: the mean step of each, and the median of the rounds' own ratios.
#include <benchmark/benchmark.h>

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <memory>
#include <random>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "allocation_counter.h"
#include "paired_timing.h"
#include "platform/core/engine.h"
#include "platform/physics/aabb.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {

using sr::Aabb;
using sr::Vec3;

constexpr int kBoxes = 2000;
constexpr int kShots = 64;
constexpr float kTrackEnd = 2000;
constexpr float kBoxHalf = 0.5f;
constexpr float kShotHalf = 0.125f;
constexpr float kDt = 1.0f / 50.0f;
const Vec3 kShotVelocity{0, 0, 40};
constexpr int kCheckSteps = 10000;
constexpr int kSectionLength = 50;

// Volumes are numbered boxes 0..1999, then shots 2000..2063.
bool IsShot(int index) {
  return index >= kBoxes;
}

struct Layout {
  std::vector<Vec3> boxes, shots;
};

Layout MakeLayout() {
  std::mt19937 rng(2024);
  std::uniform_real_distribution<float> x(-4, 4);
  Layout l;
  for (int i = 0; i < kBoxes; ++i) l.boxes.push_back({x(rng), 0, static_cast<float>(i)});
  for (int k = 0; k < kShots; ++k) l.shots.push_back({x(rng), 0, kTrackEnd * k / kShots});
  return l;
}

// Every implementation moves its shots with the same float operations, so their streams can
// match to the bit.
void AdvanceShot(Vec3& p) {
  if (p.z > kTrackEnd) p.z = 0;
  p = p + kShotVelocity * kDt;
}

Aabb BoundsAround(Vec3 centre, float half) {
  return {centre - Vec3(half), centre + Vec3(half)};
}

struct Change {
  int step, entered, lo, hi;
  friend bool operator==(const Change&, const Change&) = default;
  friend bool operator<(const Change& a, const Change& b) {
    return std::tie(a.step, a.entered, a.lo, a.hi) < std::tie(b.step, b.entered, b.lo, b.hi);
  }
};
using Stream = std::vector<Change>;

// The pair bookkeeping the references share: this step's overlapping pairs, by key, against the
// last step's.
class PairDiff {
 public:
  std::vector<std::uint64_t> found;

  void Finish(Stream* out, int step) {
    std::sort(found.begin(), found.end());
    if (out) {
      const std::size_t start = out->size();
      std::size_t i = 0, j = 0;
      while (i < last_.size() || j < found.size()) {
        if (j == found.size() || (i < last_.size() && last_[i] < found[j]))
          Note(*out, step, 0, last_[i++]);
        else if (i == last_.size() || found[j] < last_[i])
          Note(*out, step, 1, found[j++]);
        else
          ++i, ++j;
      }
      std::sort(out->begin() + static_cast<std::ptrdiff_t>(start), out->end());
    }
    last_.swap(found);
    found.clear();
  }
  static std::uint64_t Key(int a, int b) {
    if (b < a) std::swap(a, b);
    return (static_cast<std::uint64_t>(a) << 32) | static_cast<std::uint32_t>(b);
  }

 private:
  static void Note(Stream& out, int step, int entered, std::uint64_t key) {
    out.push_back(
        {step, entered, static_cast<int>(key >> 32), static_cast<int>(key & 0xffffffffu)});
  }
  std::vector<std::uint64_t> last_;
};

// Ours: real objects with bodies and box colliders, stepped by the engine's physics world.
class OurTrack {
 public:
  explicit OurTrack(const Layout& l) : world_(engine_.System<sr::PhysicsWorld>()) {
    sr::Transform& track = sr::NewObject("Track").transform();
    std::vector<sr::Transform*> sections;
    for (int z = 0; z < kBoxes; z += kSectionLength) {
      sr::Transform& section = sr::NewObject("Section", &track).transform();
      section.localPosition({0, 0, static_cast<float>(z)});
      sections.push_back(&section);
    }
    for (int i = 0; i < kBoxes; ++i) {
      const Vec3 at = l.boxes[static_cast<std::size_t>(i)];
      sr::Transform& gate =
          sr::NewObject("Gate", sections[static_cast<std::size_t>(i / kSectionLength)]).transform();
      gate.position(at);
      Volume(Vec3(0), 2 * kBoxHalf, i, &gate);
    }
    for (int k = 0; k < kShots; ++k) {
      sr::GameObject& o = Volume(l.shots[static_cast<std::size_t>(k)], 2 * kShotHalf, kBoxes + k);
      o.Add<sr::Rigidbody>().velocity = kShotVelocity;
      o.Add<Recorder>().track = this;
      shots_.push_back(&o.transform());
    }
  }

  void Step(Stream* out, int step) {
    out_ = out;
    step_ = step;
    for (sr::Transform* t : shots_) {
      const Vec3 p = t->position();
      if (p.z > kTrackEnd) t->position({p.x, p.y, 0});
    }
    world_.FixedStep(kDt);
    if (out) std::sort(out->begin() + static_cast<std::ptrdiff_t>(mark_), out->end());
    mark_ = out ? out->size() : 0;
  }

 private:
  class Recorder : public sr::Behaviour {
   public:
    OurTrack* track = nullptr;
    void OnTriggerEntered(sr::Collider& o) override { track->Note(*this, o, 1); }
    void OnTriggerExited(sr::Collider& o) override { track->Note(*this, o, 0); }
  };

  sr::GameObject& Volume(Vec3 at, float size, int index, sr::Transform* parent = nullptr) {
    sr::GameObject& o = sr::NewObject("Volume", parent);
    o.transform().localPosition(at);
    auto& box = o.Add<sr::BoxCollider>();
    box.size = Vec3(size);
    box.isTrigger = true;
    index_[box.instanceId()] = index;
    return o;
  }

  // Both sides hear every hook; a shot notes its pairs with boxes and with higher shots.
  void Note(Recorder& self, sr::Collider& other, int entered) {
    if (!out_) return;
    const int me = index_.at(self.gameObject().Get<sr::Collider>()->instanceId());
    const int them = index_.at(other.instanceId());
    if (IsShot(them) && them < me) return;
    out_->push_back({step_, entered, std::min(me, them), std::max(me, them)});
  }

  sr::Engine engine_;
  sr::PhysicsWorld& world_;
  std::vector<sr::Transform*> shots_;
  std::unordered_map<int, int> index_;
  Stream* out_ = nullptr;
  std::size_t mark_ = 0;
  int step_ = 0;
};

// Every pair of volumes tested every step.
class NaiveTrack {
 public:
  explicit NaiveTrack(const Layout& l) : boxes_(l.boxes), shots_(l.shots) {
    bounds_.resize(kBoxes + kShots);
    for (int i = 0; i < kBoxes + kShots; ++i) hasBody_.push_back(IsShot(i));
    diff_.found.reserve(256);
  }

  void Step(Stream* out, int step) {
    for (Vec3& p : shots_) AdvanceShot(p);
    for (int i = 0; i < kBoxes; ++i)
      bounds_[static_cast<std::size_t>(i)] =
          BoundsAround(boxes_[static_cast<std::size_t>(i)], kBoxHalf);
    for (int k = 0; k < kShots; ++k)
      bounds_[static_cast<std::size_t>(kBoxes + k)] =
          BoundsAround(shots_[static_cast<std::size_t>(k)], kShotHalf);
    const int n = kBoxes + kShots;
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j) {
        // Every volume is a trigger; a pair needs a body, which only shots have.
        if (!(hasBody_[static_cast<std::size_t>(i)] | hasBody_[static_cast<std::size_t>(j)]))
          continue;
        if (bounds_[static_cast<std::size_t>(i)].Overlaps(bounds_[static_cast<std::size_t>(j)]))
          diff_.found.push_back(PairDiff::Key(i, j));
      }
    diff_.Finish(out, step);
  }

 private:
  std::vector<Vec3> boxes_, shots_;
  std::vector<Aabb> bounds_;
  std::vector<unsigned char> hasBody_;
  PairDiff diff_;
};

// The floor: the boxes sorted by z once; per step each shot finds its boxes by binary search and
// the shots, sorted by z, sweep each other.
class SortedFloor {
 public:
  explicit SortedFloor(const Layout& l) : shots_(l.shots) {
    for (int i = 0; i < kBoxes; ++i)
      boxes_.push_back({BoundsAround(l.boxes[static_cast<std::size_t>(i)], kBoxHalf), i});
    std::sort(boxes_.begin(), boxes_.end(),
              [](const Box& a, const Box& b) { return a.bounds.min.z < b.bounds.min.z; });
    for (int k = 0; k < kShots; ++k) order_.push_back({{}, kBoxes + k});
    diff_.found.reserve(256);
  }

  void Step(Stream* out, int step) {
    for (Box& s : order_) {
      Vec3& p = shots_[static_cast<std::size_t>(s.index - kBoxes)];
      AdvanceShot(p);
      s.bounds = BoundsAround(p, kShotHalf);
    }
    std::sort(order_.begin(), order_.end(),
              [](const Box& a, const Box& b) { return a.bounds.min.z < b.bounds.min.z; });
    for (std::size_t i = 0; i < order_.size(); ++i) {
      const Box& s = order_[i];
      for (std::size_t j = i + 1; j < order_.size() && order_[j].bounds.min.z <= s.bounds.max.z;
           ++j)
        if (s.bounds.Overlaps(order_[j].bounds))
          diff_.found.push_back(PairDiff::Key(s.index, order_[j].index));
      // Every box is as long as 2 * kBoxHalf, so the first candidate starts at most that far back.
      auto it = std::lower_bound(boxes_.begin(), boxes_.end(), s.bounds.min.z - 2 * kBoxHalf,
                                 [](const Box& b, float z) { return b.bounds.min.z < z; });
      for (; it != boxes_.end() && it->bounds.min.z <= s.bounds.max.z; ++it)
        if (s.bounds.Overlaps(it->bounds)) diff_.found.push_back(PairDiff::Key(s.index, it->index));
    }
    diff_.Finish(out, step);
  }

 private:
  struct Box {
    Aabb bounds;
    int index;
  };
  std::vector<Box> boxes_, order_;
  std::vector<Vec3> shots_;
  PairDiff diff_;
};

// Bullet's collision world: the boxes are sleeping static ghost objects (pair-caching triggers),
// the shots plain objects moved each step. Its broadphase pairs carry a margin and are cleaned up
// lazily, so each is kept only if the exact bounds overlap, as in our world.
class BulletTrack {
 public:
  BulletTrack(const Layout& l, std::unique_ptr<btBroadphaseInterface> broadphase, bool narrowphase)
      : narrowphase_(narrowphase),
        dispatcher_(&config_),
        broadphase_(std::move(broadphase)),
        world_(&dispatcher_, broadphase_.get(), &config_),
        boxShape_(btVector3(kBoxHalf, kBoxHalf, kBoxHalf)),
        shotShape_(btVector3(kShotHalf, kShotHalf, kShotHalf)),
        boxes_(l.boxes),
        shots_(l.shots) {
    broadphase_->getOverlappingPairCache()->setInternalGhostPairCallback(&ghostCallback_);
    world_.setForceUpdateAllAabbs(false);
    for (int i = 0; i < kBoxes; ++i) {
      auto ghost = std::make_unique<btPairCachingGhostObject>();
      ghost->setCollisionShape(&boxShape_);
      ghost->setWorldTransform(At(boxes_[static_cast<std::size_t>(i)]));
      ghost->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                               btCollisionObject::CF_STATIC_OBJECT);
      ghost->setUserIndex(i);
      world_.addCollisionObject(ghost.get(), btBroadphaseProxy::SensorTrigger,
                                btBroadphaseProxy::DefaultFilter);
      ghost->setActivationState(ISLAND_SLEEPING);
      objects_.push_back(std::move(ghost));
    }
    for (int k = 0; k < kShots; ++k) {
      auto shot = std::make_unique<btCollisionObject>();
      shot->setCollisionShape(&shotShape_);
      shot->setWorldTransform(At(shots_[static_cast<std::size_t>(k)]));
      shot->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
      shot->setUserIndex(kBoxes + k);
      shot->setActivationState(DISABLE_DEACTIVATION);
      world_.addCollisionObject(shot.get(), btBroadphaseProxy::DefaultFilter,
                                btBroadphaseProxy::AllFilter);
      objects_.push_back(std::move(shot));
    }
    diff_.found.reserve(256);
  }
  ~BulletTrack() {
    for (auto& o : objects_) world_.removeCollisionObject(o.get());
  }

  void Step(Stream* out, int step) {
    for (int k = 0; k < kShots; ++k) {
      Vec3& p = shots_[static_cast<std::size_t>(k)];
      AdvanceShot(p);
      objects_[static_cast<std::size_t>(kBoxes + k)]->setWorldTransform(At(p));
    }
    if (narrowphase_) {
      world_.performDiscreteCollisionDetection();
    } else {
      world_.updateAabbs();
      world_.computeOverlappingPairs();
    }
    btBroadphasePairArray& pairs = world_.getPairCache()->getOverlappingPairArray();
    for (int p = 0; p < pairs.size(); ++p) {
      const int a =
          static_cast<const btCollisionObject*>(pairs[p].m_pProxy0->m_clientObject)->getUserIndex();
      const int b =
          static_cast<const btCollisionObject*>(pairs[p].m_pProxy1->m_clientObject)->getUserIndex();
      if (Bounds(a).Overlaps(Bounds(b))) diff_.found.push_back(PairDiff::Key(a, b));
    }
    diff_.Finish(out, step);
  }

 private:
  static btTransform At(Vec3 p) {
    return btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
  }
  Aabb Bounds(int index) const {
    return IsShot(index) ? BoundsAround(shots_[static_cast<std::size_t>(index - kBoxes)], kShotHalf)
                         : BoundsAround(boxes_[static_cast<std::size_t>(index)], kBoxHalf);
  }

  bool narrowphase_;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  btCollisionWorld world_;
  btGhostPairCallback ghostCallback_;
  btBoxShape boxShape_, shotShape_;
  std::vector<Vec3> boxes_, shots_;
  std::vector<std::unique_ptr<btCollisionObject>> objects_;
  PairDiff diff_;
};

std::unique_ptr<btBroadphaseInterface> TreeBroadphase() {
  return std::make_unique<btDbvtBroadphase>();
}
// Sweep-and-prune over tight world bounds around the track.
std::unique_ptr<btBroadphaseInterface> SweepBroadphase() {
  return std::make_unique<btAxisSweep3>(btVector3(-5, -1, -1), btVector3(5, 1, kTrackEnd + 2));
}

template <class Track>
Stream Record(Track& track) {
  Stream s;
  for (int step = 0; step < kCheckSteps; ++step) track.Step(&s, step);
  return s;
}

void BM_RunnerTrackPhysicsStep(benchmark::State& state) {
  const Layout layout = MakeLayout();
  {
    OurTrack ours(layout);
    SortedFloor floor(layout);
    NaiveTrack naive(layout);
    const Stream expected = Record(ours);
    if (expected.size() < kShots * 2) {
      state.SkipWithError("the shots met almost nothing: the scene is wrong");
      return;
    }
    if (Record(floor) != expected || Record(naive) != expected) {
      state.SkipWithError("the floor or the all-pairs check reports a different enter/exit stream");
      return;
    }
    for (const bool narrowphase : {true, false}) {
      BulletTrack tree(layout, TreeBroadphase(), narrowphase);
      BulletTrack sweep(layout, SweepBroadphase(), narrowphase);
      if (Record(tree) != expected || Record(sweep) != expected) {
        state.SkipWithError("Bullet reports a different enter/exit stream");
        return;
      }
    }
    state.counters["changes_checked"] = static_cast<double>(expected.size());
  }

  OurTrack ours(layout);
  SortedFloor floor(layout);
  NaiveTrack naive(layout);
  BulletTrack tree(layout, TreeBroadphase(), true);
  BulletTrack sweep(layout, SweepBroadphase(), true);
  BulletTrack treeBroad(layout, TreeBroadphase(), false);
  BulletTrack sweepBroad(layout, SweepBroadphase(), false);
  for (int step = 0; step < 200; ++step) {  // warm-up: pair lists reach their size
    ours.Step(nullptr, step);
    floor.Step(nullptr, step);
    tree.Step(nullptr, step);
    sweep.Step(nullptr, step);
    treeBroad.Step(nullptr, step);
    sweepBroad.Step(nullptr, step);
  }
  naive.Step(nullptr, 0);

  // The all-pairs check is far slower: one of its steps per iteration, several of the others.
  // The others take turns at running first after it (on the caches it leaves), and each ratio is
  // the median of each iteration's own, which a busy machine disturbs the least.
  constexpr int kFastSteps = 32;
  constexpr int kTurns = 6;
  bench::PairedTimes oursAndFloor, treeAndOurs, sweepAndOurs, treeBroadAndOurs, sweepBroadAndOurs;
  double naiveNs = 0;
  long oursAllocations = 0;
  auto steps = [](auto& track) {
    return bench::NanosecondsOf([&] {
      for (int i = 0; i < kFastSteps; ++i) track.Step(nullptr, 0);
    });
  };
  for (auto _ : state) {
    double ns[kTurns] = {};
    for (int turn = 0; turn < kTurns; ++turn) {
      const auto which =
          static_cast<int>((static_cast<std::size_t>(turn) + oursAndFloor.count()) % kTurns);
      switch (which) {
        case 0: {
          const long before = bench::AllocationCount();
          ns[0] = steps(ours);
          oursAllocations += bench::AllocationCount() - before;
          break;
        }
        case 1:
          ns[1] = steps(floor);
          break;
        case 2:
          ns[2] = steps(tree);
          break;
        case 3:
          ns[3] = steps(sweep);
          break;
        case 4:
          ns[4] = steps(treeBroad);
          break;
        default:
          ns[5] = steps(sweepBroad);
          break;
      }
    }
    oursAndFloor.Add(ns[0], ns[1]);
    treeAndOurs.Add(ns[2], ns[0]);
    sweepAndOurs.Add(ns[3], ns[0]);
    treeBroadAndOurs.Add(ns[4], ns[0]);
    sweepBroadAndOurs.Add(ns[5], ns[0]);
    naiveNs += bench::NanosecondsOf([&] { naive.Step(nullptr, 0); });
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_ns"] = oursAndFloor.subjectNs(kFastSteps);
  state.counters["floor_ns"] = oursAndFloor.floorNs(kFastSteps);
  state.counters["all_pairs_ns"] = naiveNs / n;
  state.counters["bullet_dbvt_ns"] = treeAndOurs.subjectNs(kFastSteps);
  state.counters["bullet_sap_ns"] = sweepAndOurs.subjectNs(kFastSteps);
  state.counters["bullet_dbvt_broadphase_only_ns"] = treeBroadAndOurs.subjectNs(kFastSteps);
  state.counters["bullet_sap_broadphase_only_ns"] = sweepBroadAndOurs.subjectNs(kFastSteps);
  state.counters["ours_over_floor"] = oursAndFloor.ratio();
  state.counters["bullet_dbvt_over_ours"] = treeAndOurs.ratio();
  state.counters["bullet_sap_over_ours"] = sweepAndOurs.ratio();
  state.counters["bullet_dbvt_broadphase_only_over_ours"] = treeBroadAndOurs.ratio();
  state.counters["bullet_sap_broadphase_only_over_ours"] = sweepBroadAndOurs.ratio();
  state.counters["all_pairs_over_ours"] = naiveNs / n / oursAndFloor.subjectNs(kFastSteps);
  state.counters["ours_allocations_per_step"] =
      static_cast<double>(oursAllocations) / (n * kFastSteps);
  if (oursAllocations != 0) state.SkipWithError("a steady step of our world allocated");
}
// Five repetitions, each a run of many rounds: the figures come as min/median/max over them.
BENCHMARK(BM_RunnerTrackPhysicsStep)->Unit(benchmark::kMillisecond)->Apply([](auto* b) {
  bench::Repeated(b);
});

}  // namespace

BENCHMARK_MAIN();
