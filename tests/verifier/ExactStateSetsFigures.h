#ifndef TEMPEX_TESTS_VERIFIER_EXACTSTATESETSFIGURES_H
#define TEMPEX_TESTS_VERIFIER_EXACTSTATESETSFIGURES_H

// The figures of ExactStateSets_test, recorded from the code before the
// exact state sets were rewritten for speed (TEMPEX_RECORD_CONTRACT writes
// the rows). One row per model and option row; one entry per query of the
// model, in the order of its query list.

#include <cstdint>
#include <vector>

namespace exactsets {

struct Figures {
    char verdict = '?';
    std::int64_t stored = -1;
    std::int64_t explored = -1;
    std::int64_t pushed = -1;
    std::int64_t passed = -1;
    std::uint64_t reply = 0;
};

struct ContractRow {
    const char* model;
    const char* options;
    std::vector<Figures> figures;
};

// clang-format off
//   verdict, stored, explored, pushed, passed, reply hash
const ContractRow contract[] = {
    {"fischer_4", "rep0", {
        {'F', 220, 268, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 220, 268, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 16, 6, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 250, 382, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 220, 268, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 567, 819, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 567, 819, 206, 176, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 9, 2, 1, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 567, 819, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, 916, 592, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, 916, 592, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 22, 6, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer_4", "rep1", {
        {'F', 220, 268, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 220, 268, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 16, 6, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 250, 382, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 220, 268, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 567, 819, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 567, 819, 206, 176, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 9, 2, 1, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 567, 819, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, 916, 592, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, 916, 592, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 22, 6, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer_4", "rep3", {
        {'F', 220, 268, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 220, 268, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'M', 16, 6, -1, -1, 0x6a51bc14fd22da9eull}, // E<> P1.cs
        {'F', 220, 379, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 220, 268, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 220, 344, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 220, 344, 199, 54, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'M', 9, 2, 1, 0, 0x6a51bc14fd22da9eull}, // P1.wait --> P1.cs
        {'F', 220, 344, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'M', -1, 0, 1, 0, 0x6a51bc14fd22da9eull}, // E[] not P1.cs
        {'M', -1, 0, 1, 0, 0x6a51bc14fd22da9eull}, // A<> P1.cs
        {'F', -1, 0, 916, 592, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, 916, 592, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'M', 16, 6, -1, -1, 0x6a51bc14fd22da9eull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer_4", "rep0_dfs", {
        {'F', 220, 240, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 220, 240, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 35, 19, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 250, 290, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 220, 298, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 567, 567, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 567, 567, 176, 176, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 35, 19, 2, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 567, 567, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, 916, 592, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, 916, 592, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 48, 28, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer_4", "rep1_dfs", {
        {'F', 220, 240, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 220, 240, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 35, 19, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 250, 290, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 220, 298, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 567, 567, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 567, 567, 176, 176, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 35, 19, 2, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 567, 567, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, 916, 592, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, 916, 592, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 48, 28, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer_4", "rep0_random_dfs", {
        {'F', 220, 251, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 220, 251, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 10, 3, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 250, 344, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 220, 263, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 567, 587, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 567, 587, 183, 176, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 9, 2, 1, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 567, 587, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, 916, 592, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, 916, 592, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 10, 3, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer_4", "rep1_random_dfs", {
        {'F', 220, 251, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 220, 251, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 10, 3, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 250, 344, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 220, 263, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 567, 587, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 567, 587, 183, 176, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 9, 2, 1, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 567, 587, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, 916, 592, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, 916, 592, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 10, 3, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer_4", "rep0_no_reduction", {
        {'F', 220, 268, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 220, 268, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 16, 6, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 250, 382, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 220, 268, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 567, 819, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 567, 819, 206, 176, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 9, 2, 1, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 567, 819, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, 916, 592, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, 916, 592, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 22, 6, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer_4", "rep1_no_reduction", {
        {'F', 220, 268, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 220, 268, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 16, 6, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 250, 382, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 220, 268, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 567, 819, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 567, 819, 206, 176, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 9, 2, 1, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 567, 819, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, 916, 592, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, 916, 592, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 22, 6, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer_4", "rep0_aggressive", {
        {'F', 15, 324, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 15, 324, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 11, 6, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 15, 481, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 15, 324, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 15, 847, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 15, 847, 206, 176, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 8, 2, 1, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 15, 847, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, 916, 592, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, 916, 592, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 17, 6, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer_4", "rep1_aggressive", {
        {'F', 15, 324, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 15, 324, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 11, 6, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 15, 481, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 15, 324, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 15, 847, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 15, 847, 206, 176, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 8, 2, 1, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 15, 847, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, 916, 592, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, 916, 592, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 17, 6, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer_4", "rep0_difference", {
        {'F', 1169, 1169, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 1169, 1169, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 22, 6, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 1454, 1454, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 1454, 1454, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 1169, 1169, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 1169, 1169, 235, 235, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 9, 2, 1, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 1169, 1169, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, 944, 802, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, 944, 802, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 22, 6, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer_4", "rep1_difference", {
        {'F', 1169, 1169, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 1169, 1169, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 22, 6, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 1454, 1454, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 1454, 1454, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 1169, 1169, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 1169, 1169, 235, 235, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 9, 2, 1, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 1169, 1169, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, 944, 802, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, 944, 802, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 22, 6, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer_4", "rep0_local", {
        {'F', 567, 819, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 567, 819, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 22, 6, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 567, 912, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 567, 912, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 567, 819, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 567, 819, 206, 176, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 9, 2, 1, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 567, 819, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, 916, 592, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, 916, 592, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'M', 22, 6, -1, -1, 0x6a51bc14fd22da9eull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer_4", "rep1_local", {
        {'F', 567, 819, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 567, 819, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 22, 6, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 567, 912, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 567, 912, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 567, 819, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 567, 819, 206, 176, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 9, 2, 1, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 567, 819, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, 916, 592, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, 916, 592, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'M', 22, 6, -1, -1, 0x6a51bc14fd22da9eull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer_4", "rep0_lower_upper", {
        {'F', 220, 268, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 220, 268, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 16, 6, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 250, 382, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 220, 268, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'M', 5, 1, -1, -1, 0x6a51bc14fd22da9eull}, // A[] not deadlock
        {'M', 5, 1, 1, 0, 0x6a51bc14fd22da9eull}, // P1.req --> P1.wait
        {'M', 9, 2, 1, 0, 0x6a51bc14fd22da9eull}, // P1.wait --> P1.cs
        {'M', 5, 1, -1, -1, 0x6a51bc14fd22da9eull}, // E<> deadlock
        {'M', -1, 0, 1, 0, 0x6a51bc14fd22da9eull}, // E[] not P1.cs
        {'M', -1, 0, 1, 0, 0x6a51bc14fd22da9eull}, // A<> P1.cs
        {'M', -1, 0, 1, 0, 0x6a51bc14fd22da9eull}, // E[] not P1.cs and P1.x <= 3
        {'M', -1, 0, 1, 0, 0x6a51bc14fd22da9eull}, // A<> P1.cs or P1.x > 3
        {'M', 16, 6, -1, -1, 0x6a51bc14fd22da9eull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer_4", "rep1_lower_upper", {
        {'F', 220, 268, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 220, 268, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 16, 6, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 250, 382, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 220, 268, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'M', 5, 1, -1, -1, 0x6a51bc14fd22da9eull}, // A[] not deadlock
        {'M', 5, 1, 1, 0, 0x6a51bc14fd22da9eull}, // P1.req --> P1.wait
        {'M', 9, 2, 1, 0, 0x6a51bc14fd22da9eull}, // P1.wait --> P1.cs
        {'M', 5, 1, -1, -1, 0x6a51bc14fd22da9eull}, // E<> deadlock
        {'M', -1, 0, 1, 0, 0x6a51bc14fd22da9eull}, // E[] not P1.cs
        {'M', -1, 0, 1, 0, 0x6a51bc14fd22da9eull}, // A<> P1.cs
        {'M', -1, 0, 1, 0, 0x6a51bc14fd22da9eull}, // E[] not P1.cs and P1.x <= 3
        {'M', -1, 0, 1, 0, 0x6a51bc14fd22da9eull}, // A<> P1.cs or P1.x > 3
        {'M', 16, 6, -1, -1, 0x6a51bc14fd22da9eull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer_4", "rep0_some_trace", {
        {'F', 220, 268, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 220, 268, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 16, 6, -1, -1, 0x84998a2143ad15e1ull}, // E<> P1.cs
        {'F', 250, 382, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 220, 268, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 567, 819, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 567, 819, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 9, 2, -1, -1, 0xe0051cb627c5f9b6ull}, // P1.wait --> P1.cs
        {'F', 567, 819, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0xfeb401b36c3a9948ull}, // E[] not P1.cs
        {'F', -1, 0, -1, -1, 0x4086f57fe18e1f22ull}, // A<> P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 22, 6, -1, -1, 0x84998a2143ad15e1ull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer_4", "rep1_some_trace", {
        {'F', 220, 268, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 220, 268, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 16, 6, -1, -1, 0x84998a2143ad15e1ull}, // E<> P1.cs
        {'F', 250, 382, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 220, 268, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 567, 819, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 567, 819, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 9, 2, -1, -1, 0xe0051cb627c5f9b6ull}, // P1.wait --> P1.cs
        {'F', 567, 819, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0xfeb401b36c3a9948ull}, // E[] not P1.cs
        {'F', -1, 0, -1, -1, 0x4086f57fe18e1f22ull}, // A<> P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 22, 6, -1, -1, 0x84998a2143ad15e1ull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer_4", "rep0_some_trace_dfs", {
        {'F', 220, 240, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 220, 240, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 35, 19, -1, -1, 0x7d5a7cef31936079ull}, // E<> P1.cs
        {'F', 250, 290, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 220, 298, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 567, 567, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 567, 567, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 35, 19, -1, -1, 0x2fb385a841212ae2ull}, // P1.wait --> P1.cs
        {'F', 567, 567, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0xfeb401b36c3a9948ull}, // E[] not P1.cs
        {'F', -1, 0, -1, -1, 0x4086f57fe18e1f22ull}, // A<> P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 48, 28, -1, -1, 0x7c168691e69f4215ull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer_4", "rep1_some_trace_dfs", {
        {'F', 220, 240, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 220, 240, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 35, 19, -1, -1, 0x7d5a7cef31936079ull}, // E<> P1.cs
        {'F', 250, 290, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 220, 298, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 567, 567, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 567, 567, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 35, 19, -1, -1, 0x2fb385a841212ae2ull}, // P1.wait --> P1.cs
        {'F', 567, 567, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0xfeb401b36c3a9948ull}, // E[] not P1.cs
        {'F', -1, 0, -1, -1, 0x4086f57fe18e1f22ull}, // A<> P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 48, 28, -1, -1, 0x7c168691e69f4215ull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer_4", "rep0_shortest_trace", {
        {'F', 268, 268, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 268, 268, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 16, 16, -1, -1, 0x84998a2143ad15e1ull}, // E<> P1.cs
        {'F', 382, 382, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 268, 268, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 819, 819, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 819, 819, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 9, 2, -1, -1, 0xe0051cb627c5f9b6ull}, // P1.wait --> P1.cs
        {'F', 819, 819, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0xfeb401b36c3a9948ull}, // E[] not P1.cs
        {'F', -1, 0, -1, -1, 0x4086f57fe18e1f22ull}, // A<> P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 22, 22, -1, -1, 0x84998a2143ad15e1ull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer_4", "rep1_shortest_trace", {
        {'F', 268, 268, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 268, 268, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 16, 16, -1, -1, 0x84998a2143ad15e1ull}, // E<> P1.cs
        {'F', 382, 382, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 268, 268, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 819, 819, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 819, 819, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 9, 2, -1, -1, 0xe0051cb627c5f9b6ull}, // P1.wait --> P1.cs
        {'F', 819, 819, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0xfeb401b36c3a9948ull}, // E[] not P1.cs
        {'F', -1, 0, -1, -1, 0x4086f57fe18e1f22ull}, // A<> P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 22, 22, -1, -1, 0x84998a2143ad15e1ull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer_4", "rep0_fastest_trace", {
        {'F', 268, 268, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 268, 268, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 125, 125, -1, -1, 0x84998a2143ad15e1ull}, // E<> P1.cs
        {'F', 382, 382, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 268, 268, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 1027, 1027, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 1027, 1027, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 9, 2, -1, -1, 0xe0051cb627c5f9b6ull}, // P1.wait --> P1.cs
        {'F', 1027, 1027, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0xfeb401b36c3a9948ull}, // E[] not P1.cs
        {'F', -1, 0, -1, -1, 0x4086f57fe18e1f22ull}, // A<> P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'X', -1, 0, -1, -1, 0x7a12af267426f668ull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer_4", "rep1_fastest_trace", {
        {'F', 268, 268, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 268, 268, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 125, 125, -1, -1, 0x84998a2143ad15e1ull}, // E<> P1.cs
        {'F', 382, 382, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 268, 268, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 1027, 1027, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 1027, 1027, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 9, 2, -1, -1, 0xe0051cb627c5f9b6ull}, // P1.wait --> P1.cs
        {'F', 1027, 1027, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0xfeb401b36c3a9948ull}, // E[] not P1.cs
        {'F', -1, 0, -1, -1, 0x4086f57fe18e1f22ull}, // A<> P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'X', -1, 0, -1, -1, 0x7a12af267426f668ull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer_4", "rep1_shortest_by_priority", {
        {'F', 268, 268, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 268, 268, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 16, 16, -1, -1, 0x84998a2143ad15e1ull}, // E<> P1.cs
        {'F', 382, 382, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 268, 268, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 819, 819, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 819, 819, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 21, 5, -1, -1, 0xe0051cb627c5f9b6ull}, // P1.wait --> P1.cs
        {'F', 819, 819, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0xfeb401b36c3a9948ull}, // E[] not P1.cs
        {'F', -1, 0, -1, -1, 0x4086f57fe18e1f22ull}, // A<> P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 34, 34, -1, -1, 0x84998a2143ad15e1ull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer_4", "rep1_fastest_sorted_dfs", {
        {'F', 268, 334, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 268, 334, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 153, 159, -1, -1, 0xd58c60f2802977deull}, // E<> P1.cs
        {'F', 441, 531, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 268, 340, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 1027, 1157, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 1027, 1157, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 9, 2, -1, -1, 0xe0051cb627c5f9b6ull}, // P1.wait --> P1.cs
        {'F', 1027, 1157, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0xfeb401b36c3a9948ull}, // E[] not P1.cs
        {'F', -1, 0, -1, -1, 0x4086f57fe18e1f22ull}, // A<> P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'X', -1, 0, -1, -1, 0x7a12af267426f668ull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer_4", "rep0_reuse", {
        {'F', 220, 268, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 220, 0, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 220, 0, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 250, 382, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 220, 268, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 567, 819, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 567, 0, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 567, 0, -1, -1, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 567, 0, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 22, 6, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer_4", "rep1_reuse", {
        {'F', 220, 268, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 220, 0, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 220, 0, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 250, 382, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 220, 268, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 567, 819, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 567, 0, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 567, 0, -1, -1, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 567, 0, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 22, 6, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer_4", "rep1_reuse_some_trace", {
        {'F', 220, 268, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 220, 0, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 220, 0, -1, -1, 0x4db1882bda180003ull}, // E<> P1.cs
        {'F', 250, 382, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 220, 268, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 567, 819, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 567, 0, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 567, 0, -1, -1, 0xb040ad37adb5ccfbull}, // P1.wait --> P1.cs
        {'F', 567, 0, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0xfeb401b36c3a9948ull}, // E[] not P1.cs
        {'F', -1, 0, -1, -1, 0x4086f57fe18e1f22ull}, // A<> P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 22, 6, -1, -1, 0x84998a2143ad15e1ull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"traingate_4", "rep0", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross
        {'T', 89, 91, -1, -1, 0xf71a50450a4d782bull}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'F', 13, 3, 39, 31, 0x8af84fdf65c50735ull}, // Train1.Appr --> Train1.Cross
        {'T', 233, 413, 31, 31, 0xf71a50450a4d782bull}, // Train1.Cross --> Train1.Safe
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not Train1.Cross
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> Train1.Cross
        {'T', -1, 0, 28, 0, 0xf71a50450a4d782bull}, // E[] Train1.x <= 25
        {'T', -1, 0, 1124, 517, 0xf71a50450a4d782bull}, // A<> Train1.Cross or Train1.x > 25
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4", "rep1", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross
        {'T', 89, 91, -1, -1, 0xf71a50450a4d782bull}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'F', 13, 3, 39, 31, 0x8af84fdf65c50735ull}, // Train1.Appr --> Train1.Cross
        {'T', 233, 413, 31, 31, 0xf71a50450a4d782bull}, // Train1.Cross --> Train1.Safe
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not Train1.Cross
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> Train1.Cross
        {'T', -1, 0, 28, 0, 0xf71a50450a4d782bull}, // E[] Train1.x <= 25
        {'T', -1, 0, 1124, 517, 0xf71a50450a4d782bull}, // A<> Train1.Cross or Train1.x > 25
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4", "rep3", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'M', 9, 2, -1, -1, 0x6a51bc14fd22da9eull}, // E<> Train1.Cross
        {'M', 89, 91, -1, -1, 0x6a51bc14fd22da9eull}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'M', 13, 3, 39, 31, 0x6a51bc14fd22da9eull}, // Train1.Appr --> Train1.Cross
        {'T', 233, 413, 31, 31, 0xf71a50450a4d782bull}, // Train1.Cross --> Train1.Safe
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'M', -1, 0, 1, 0, 0x6a51bc14fd22da9eull}, // E[] not Train1.Cross
        {'M', -1, 0, 1, 0, 0x6a51bc14fd22da9eull}, // A<> Train1.Cross
        {'M', -1, 0, 28, 0, 0x6a51bc14fd22da9eull}, // E[] Train1.x <= 25
        {'T', -1, 0, 1124, 517, 0xf71a50450a4d782bull}, // A<> Train1.Cross or Train1.x > 25
        {'M', 9, 2, -1, -1, 0x6a51bc14fd22da9eull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4", "rep0_dfs", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 29, 21, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross
        {'T', 14, 6, -1, -1, 0xf71a50450a4d782bull}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'F', 9, 2, 39, 31, 0x8af84fdf65c50735ull}, // Train1.Appr --> Train1.Cross
        {'T', 233, 413, 31, 31, 0xf71a50450a4d782bull}, // Train1.Cross --> Train1.Safe
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not Train1.Cross
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> Train1.Cross
        {'T', -1, 0, 28, 0, 0xf71a50450a4d782bull}, // E[] Train1.x <= 25
        {'T', -1, 0, 1124, 517, 0xf71a50450a4d782bull}, // A<> Train1.Cross or Train1.x > 25
        {'T', 32, 21, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4", "rep1_dfs", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 29, 21, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross
        {'T', 14, 6, -1, -1, 0xf71a50450a4d782bull}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'F', 9, 2, 39, 31, 0x8af84fdf65c50735ull}, // Train1.Appr --> Train1.Cross
        {'T', 233, 413, 31, 31, 0xf71a50450a4d782bull}, // Train1.Cross --> Train1.Safe
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not Train1.Cross
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> Train1.Cross
        {'T', -1, 0, 28, 0, 0xf71a50450a4d782bull}, // E[] Train1.x <= 25
        {'T', -1, 0, 1124, 517, 0xf71a50450a4d782bull}, // A<> Train1.Cross or Train1.x > 25
        {'T', 32, 21, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4", "rep0_random_dfs", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross
        {'T', 25, 11, -1, -1, 0xf71a50450a4d782bull}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'F', 20, 7, 39, 31, 0x8af84fdf65c50735ull}, // Train1.Appr --> Train1.Cross
        {'T', 233, 413, 31, 31, 0xf71a50450a4d782bull}, // Train1.Cross --> Train1.Safe
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not Train1.Cross
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> Train1.Cross
        {'T', -1, 0, 28, 0, 0xf71a50450a4d782bull}, // E[] Train1.x <= 25
        {'T', -1, 0, 1124, 517, 0xf71a50450a4d782bull}, // A<> Train1.Cross or Train1.x > 25
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4", "rep1_random_dfs", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross
        {'T', 25, 11, -1, -1, 0xf71a50450a4d782bull}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'F', 20, 7, 39, 31, 0x8af84fdf65c50735ull}, // Train1.Appr --> Train1.Cross
        {'T', 233, 413, 31, 31, 0xf71a50450a4d782bull}, // Train1.Cross --> Train1.Safe
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not Train1.Cross
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> Train1.Cross
        {'T', -1, 0, 28, 0, 0xf71a50450a4d782bull}, // E[] Train1.x <= 25
        {'T', -1, 0, 1124, 517, 0xf71a50450a4d782bull}, // A<> Train1.Cross or Train1.x > 25
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4", "rep0_no_reduction", {
        {'F', 413, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 413, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross
        {'T', 143, 91, -1, -1, 0xf71a50450a4d782bull}, // E<> Gate.len == N
        {'T', 413, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 413, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'F', 13, 3, 39, 31, 0x8af84fdf65c50735ull}, // Train1.Appr --> Train1.Cross
        {'T', 413, 413, 31, 31, 0xf71a50450a4d782bull}, // Train1.Cross --> Train1.Safe
        {'F', 413, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not Train1.Cross
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> Train1.Cross
        {'T', -1, 0, 28, 0, 0xf71a50450a4d782bull}, // E[] Train1.x <= 25
        {'T', -1, 0, 1124, 517, 0xf71a50450a4d782bull}, // A<> Train1.Cross or Train1.x > 25
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4", "rep1_no_reduction", {
        {'F', 413, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 413, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross
        {'T', 143, 91, -1, -1, 0xf71a50450a4d782bull}, // E<> Gate.len == N
        {'T', 413, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 413, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'F', 13, 3, 39, 31, 0x8af84fdf65c50735ull}, // Train1.Appr --> Train1.Cross
        {'T', 413, 413, 31, 31, 0xf71a50450a4d782bull}, // Train1.Cross --> Train1.Safe
        {'F', 413, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not Train1.Cross
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> Train1.Cross
        {'T', -1, 0, 28, 0, 0xf71a50450a4d782bull}, // E[] Train1.x <= 25
        {'T', -1, 0, 1124, 517, 0xf71a50450a4d782bull}, // A<> Train1.Cross or Train1.x > 25
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4", "rep0_aggressive", {
        {'F', 229, 429, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 229, 429, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross
        {'T', 85, 91, -1, -1, 0xf71a50450a4d782bull}, // E<> Gate.len == N
        {'T', 229, 429, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 229, 429, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'F', 13, 3, 39, 31, 0x8af84fdf65c50735ull}, // Train1.Appr --> Train1.Cross
        {'T', 229, 429, 31, 31, 0xf71a50450a4d782bull}, // Train1.Cross --> Train1.Safe
        {'F', 229, 429, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not Train1.Cross
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> Train1.Cross
        {'T', -1, 0, 28, 0, 0xf71a50450a4d782bull}, // E[] Train1.x <= 25
        {'T', -1, 0, 1124, 517, 0xf71a50450a4d782bull}, // A<> Train1.Cross or Train1.x > 25
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4", "rep1_aggressive", {
        {'F', 229, 429, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 229, 429, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross
        {'T', 85, 91, -1, -1, 0xf71a50450a4d782bull}, // E<> Gate.len == N
        {'T', 229, 429, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 229, 429, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'F', 13, 3, 39, 31, 0x8af84fdf65c50735ull}, // Train1.Appr --> Train1.Cross
        {'T', 229, 429, 31, 31, 0xf71a50450a4d782bull}, // Train1.Cross --> Train1.Safe
        {'F', 229, 429, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not Train1.Cross
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> Train1.Cross
        {'T', -1, 0, 28, 0, 0xf71a50450a4d782bull}, // E[] Train1.x <= 25
        {'T', -1, 0, 1124, 517, 0xf71a50450a4d782bull}, // A<> Train1.Cross or Train1.x > 25
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4", "rep0_difference", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross
        {'T', 89, 91, -1, -1, 0xf71a50450a4d782bull}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'F', 13, 3, 39, 31, 0x8af84fdf65c50735ull}, // Train1.Appr --> Train1.Cross
        {'T', 233, 413, 31, 31, 0xf71a50450a4d782bull}, // Train1.Cross --> Train1.Safe
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not Train1.Cross
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> Train1.Cross
        {'T', -1, 0, 28, 0, 0xf71a50450a4d782bull}, // E[] Train1.x <= 25
        {'T', -1, 0, 1124, 517, 0xf71a50450a4d782bull}, // A<> Train1.Cross or Train1.x > 25
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4", "rep1_difference", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross
        {'T', 89, 91, -1, -1, 0xf71a50450a4d782bull}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'F', 13, 3, 39, 31, 0x8af84fdf65c50735ull}, // Train1.Appr --> Train1.Cross
        {'T', 233, 413, 31, 31, 0xf71a50450a4d782bull}, // Train1.Cross --> Train1.Safe
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not Train1.Cross
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> Train1.Cross
        {'T', -1, 0, 28, 0, 0xf71a50450a4d782bull}, // E[] Train1.x <= 25
        {'T', -1, 0, 1124, 517, 0xf71a50450a4d782bull}, // A<> Train1.Cross or Train1.x > 25
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4", "rep0_local", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross
        {'T', 89, 91, -1, -1, 0xf71a50450a4d782bull}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'F', 13, 3, 39, 31, 0x8af84fdf65c50735ull}, // Train1.Appr --> Train1.Cross
        {'T', 233, 413, 31, 31, 0xf71a50450a4d782bull}, // Train1.Cross --> Train1.Safe
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not Train1.Cross
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> Train1.Cross
        {'T', -1, 0, 28, 0, 0xf71a50450a4d782bull}, // E[] Train1.x <= 25
        {'T', -1, 0, 1124, 517, 0xf71a50450a4d782bull}, // A<> Train1.Cross or Train1.x > 25
        {'M', 9, 2, -1, -1, 0x6a51bc14fd22da9eull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4", "rep1_local", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross
        {'T', 89, 91, -1, -1, 0xf71a50450a4d782bull}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'F', 13, 3, 39, 31, 0x8af84fdf65c50735ull}, // Train1.Appr --> Train1.Cross
        {'T', 233, 413, 31, 31, 0xf71a50450a4d782bull}, // Train1.Cross --> Train1.Safe
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not Train1.Cross
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> Train1.Cross
        {'T', -1, 0, 28, 0, 0xf71a50450a4d782bull}, // E[] Train1.x <= 25
        {'T', -1, 0, 1124, 517, 0xf71a50450a4d782bull}, // A<> Train1.Cross or Train1.x > 25
        {'M', 9, 2, -1, -1, 0x6a51bc14fd22da9eull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4", "rep0_lower_upper", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross
        {'T', 89, 91, -1, -1, 0xf71a50450a4d782bull}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'M', 5, 1, -1, -1, 0x6a51bc14fd22da9eull}, // A[] not deadlock
        {'M', 5, 1, 1, 0, 0x6a51bc14fd22da9eull}, // Train1.Appr --> Train1.Cross
        {'M', 9, 2, 1, 0, 0x6a51bc14fd22da9eull}, // Train1.Cross --> Train1.Safe
        {'M', 5, 1, -1, -1, 0x6a51bc14fd22da9eull}, // E<> deadlock
        {'M', -1, 0, 1, 0, 0x6a51bc14fd22da9eull}, // E[] not Train1.Cross
        {'M', -1, 0, 1, 0, 0x6a51bc14fd22da9eull}, // A<> Train1.Cross
        {'M', -1, 0, 1, 0, 0x6a51bc14fd22da9eull}, // E[] Train1.x <= 25
        {'M', -1, 0, 1, 0, 0x6a51bc14fd22da9eull}, // A<> Train1.Cross or Train1.x > 25
        {'M', 9, 2, -1, -1, 0x6a51bc14fd22da9eull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4", "rep1_lower_upper", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross
        {'T', 89, 91, -1, -1, 0xf71a50450a4d782bull}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'M', 5, 1, -1, -1, 0x6a51bc14fd22da9eull}, // A[] not deadlock
        {'M', 5, 1, 1, 0, 0x6a51bc14fd22da9eull}, // Train1.Appr --> Train1.Cross
        {'M', 9, 2, 1, 0, 0x6a51bc14fd22da9eull}, // Train1.Cross --> Train1.Safe
        {'M', 5, 1, -1, -1, 0x6a51bc14fd22da9eull}, // E<> deadlock
        {'M', -1, 0, 1, 0, 0x6a51bc14fd22da9eull}, // E[] not Train1.Cross
        {'M', -1, 0, 1, 0, 0x6a51bc14fd22da9eull}, // A<> Train1.Cross
        {'M', -1, 0, 1, 0, 0x6a51bc14fd22da9eull}, // E[] Train1.x <= 25
        {'M', -1, 0, 1, 0, 0x6a51bc14fd22da9eull}, // A<> Train1.Cross or Train1.x > 25
        {'M', 9, 2, -1, -1, 0x6a51bc14fd22da9eull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4", "rep0_some_trace", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 9, 2, -1, -1, 0xeece74638315e979ull}, // E<> Train1.Cross
        {'T', 89, 91, -1, -1, 0x56f4dfcc59a7f02aull}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'F', 13, 3, -1, -1, 0xf84054d347f50040ull}, // Train1.Appr --> Train1.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // Train1.Cross --> Train1.Safe
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0x17c604a14a45df1aull}, // E[] not Train1.Cross
        {'F', -1, 0, -1, -1, 0xaa9b1f54c6076c70ull}, // A<> Train1.Cross
        {'T', -1, 0, -1, -1, 0xd8e71071c5a57b97ull}, // E[] Train1.x <= 25
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> Train1.Cross or Train1.x > 25
        {'T', 9, 2, -1, -1, 0xeece74638315e979ull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4", "rep1_some_trace", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 9, 2, -1, -1, 0xeece74638315e979ull}, // E<> Train1.Cross
        {'T', 89, 91, -1, -1, 0x56f4dfcc59a7f02aull}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'F', 13, 3, -1, -1, 0xf84054d347f50040ull}, // Train1.Appr --> Train1.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // Train1.Cross --> Train1.Safe
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0x17c604a14a45df1aull}, // E[] not Train1.Cross
        {'F', -1, 0, -1, -1, 0xaa9b1f54c6076c70ull}, // A<> Train1.Cross
        {'T', -1, 0, -1, -1, 0xd8e71071c5a57b97ull}, // E[] Train1.x <= 25
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> Train1.Cross or Train1.x > 25
        {'T', 9, 2, -1, -1, 0xeece74638315e979ull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4", "rep0_some_trace_dfs", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 29, 21, -1, -1, 0x7539b105a77a1985ull}, // E<> Train1.Cross
        {'T', 14, 6, -1, -1, 0x1839357f61d15d3full}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'F', 9, 2, -1, -1, 0xc6db77a729784968ull}, // Train1.Appr --> Train1.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // Train1.Cross --> Train1.Safe
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0x17c604a14a45df1aull}, // E[] not Train1.Cross
        {'F', -1, 0, -1, -1, 0xaa9b1f54c6076c70ull}, // A<> Train1.Cross
        {'T', -1, 0, -1, -1, 0xd8e71071c5a57b97ull}, // E[] Train1.x <= 25
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> Train1.Cross or Train1.x > 25
        {'T', 32, 21, -1, -1, 0x7539b105a77a1985ull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4", "rep1_some_trace_dfs", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 29, 21, -1, -1, 0x7539b105a77a1985ull}, // E<> Train1.Cross
        {'T', 14, 6, -1, -1, 0x1839357f61d15d3full}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'F', 9, 2, -1, -1, 0xc6db77a729784968ull}, // Train1.Appr --> Train1.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // Train1.Cross --> Train1.Safe
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0x17c604a14a45df1aull}, // E[] not Train1.Cross
        {'F', -1, 0, -1, -1, 0xaa9b1f54c6076c70ull}, // A<> Train1.Cross
        {'T', -1, 0, -1, -1, 0xd8e71071c5a57b97ull}, // E[] Train1.x <= 25
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> Train1.Cross or Train1.x > 25
        {'T', 32, 21, -1, -1, 0x7539b105a77a1985ull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4", "rep0_shortest_trace", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 6, 6, -1, -1, 0xeece74638315e979ull}, // E<> Train1.Cross
        {'T', 70, 143, -1, -1, 0x56f4dfcc59a7f02aull}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'F', 13, 3, -1, -1, 0xf84054d347f50040ull}, // Train1.Appr --> Train1.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // Train1.Cross --> Train1.Safe
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0x17c604a14a45df1aull}, // E[] not Train1.Cross
        {'F', -1, 0, -1, -1, 0xaa9b1f54c6076c70ull}, // A<> Train1.Cross
        {'T', -1, 0, -1, -1, 0xd8e71071c5a57b97ull}, // E[] Train1.x <= 25
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> Train1.Cross or Train1.x > 25
        {'T', 6, 6, -1, -1, 0xeece74638315e979ull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4", "rep1_shortest_trace", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 6, 6, -1, -1, 0xeece74638315e979ull}, // E<> Train1.Cross
        {'T', 70, 143, -1, -1, 0x56f4dfcc59a7f02aull}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'F', 13, 3, -1, -1, 0xf84054d347f50040ull}, // Train1.Appr --> Train1.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // Train1.Cross --> Train1.Safe
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0x17c604a14a45df1aull}, // E[] not Train1.Cross
        {'F', -1, 0, -1, -1, 0xaa9b1f54c6076c70ull}, // A<> Train1.Cross
        {'T', -1, 0, -1, -1, 0xd8e71071c5a57b97ull}, // E[] Train1.x <= 25
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> Train1.Cross or Train1.x > 25
        {'T', 6, 6, -1, -1, 0xeece74638315e979ull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4", "rep0_fastest_trace", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 66, 126, -1, -1, 0xeece74638315e979ull}, // E<> Train1.Cross
        {'T', 70, 143, -1, -1, 0x56f4dfcc59a7f02aull}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'F', 13, 3, -1, -1, 0xf84054d347f50040ull}, // Train1.Appr --> Train1.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // Train1.Cross --> Train1.Safe
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0x17c604a14a45df1aull}, // E[] not Train1.Cross
        {'F', -1, 0, -1, -1, 0xaa9b1f54c6076c70ull}, // A<> Train1.Cross
        {'T', -1, 0, -1, -1, 0xd8e71071c5a57b97ull}, // E[] Train1.x <= 25
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> Train1.Cross or Train1.x > 25
        {'X', -1, 0, -1, -1, 0x7a12af267426f668ull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4", "rep1_fastest_trace", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 66, 126, -1, -1, 0xeece74638315e979ull}, // E<> Train1.Cross
        {'T', 70, 143, -1, -1, 0x56f4dfcc59a7f02aull}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'F', 13, 3, -1, -1, 0xf84054d347f50040ull}, // Train1.Appr --> Train1.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // Train1.Cross --> Train1.Safe
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0x17c604a14a45df1aull}, // E[] not Train1.Cross
        {'F', -1, 0, -1, -1, 0xaa9b1f54c6076c70ull}, // A<> Train1.Cross
        {'T', -1, 0, -1, -1, 0xd8e71071c5a57b97ull}, // E[] Train1.x <= 25
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> Train1.Cross or Train1.x > 25
        {'X', -1, 0, -1, -1, 0x7a12af267426f668ull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4", "rep1_shortest_by_priority", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 9, 18, -1, -1, 0xeece74638315e979ull}, // E<> Train1.Cross
        {'T', 67, 140, -1, -1, 0x1b508e5bb6971c33ull}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'F', 9, 2, -1, -1, 0xc6db77a729784968ull}, // Train1.Appr --> Train1.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // Train1.Cross --> Train1.Safe
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0x17c604a14a45df1aull}, // E[] not Train1.Cross
        {'F', -1, 0, -1, -1, 0xaa9b1f54c6076c70ull}, // A<> Train1.Cross
        {'T', -1, 0, -1, -1, 0xd8e71071c5a57b97ull}, // E[] Train1.x <= 25
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> Train1.Cross or Train1.x > 25
        {'T', 9, 20, -1, -1, 0xeece74638315e979ull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4", "rep1_fastest_sorted_dfs", {
        {'F', 233, 2662, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 2662, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 66, 126, -1, -1, 0xeece74638315e979ull}, // E<> Train1.Cross
        {'T', 10, 16, -1, -1, 0xa2be4e4e32b697a4ull}, // E<> Gate.len == N
        {'T', 233, 2662, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 233, 2662, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'F', 19, 11, -1, -1, 0x8dd1f8b6766b62b8ull}, // Train1.Appr --> Train1.Cross
        {'T', 233, 2662, -1, -1, 0xf71a50450a4d782bull}, // Train1.Cross --> Train1.Safe
        {'F', 233, 2662, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0x17c604a14a45df1aull}, // E[] not Train1.Cross
        {'F', -1, 0, -1, -1, 0xaa9b1f54c6076c70ull}, // A<> Train1.Cross
        {'T', -1, 0, -1, -1, 0xd8e71071c5a57b97ull}, // E[] Train1.x <= 25
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> Train1.Cross or Train1.x > 25
        {'X', -1, 0, -1, -1, 0x7a12af267426f668ull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4", "rep0_reuse", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 0, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 233, 0, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross
        {'T', 233, 0, -1, -1, 0xf71a50450a4d782bull}, // E<> Gate.len == N
        {'T', 233, 0, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'F', 233, 0, -1, -1, 0x8af84fdf65c50735ull}, // Train1.Appr --> Train1.Cross
        {'T', 233, 0, -1, -1, 0xf71a50450a4d782bull}, // Train1.Cross --> Train1.Safe
        {'F', 233, 0, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // E[] not Train1.Cross
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // A<> Train1.Cross
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // E[] Train1.x <= 25
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> Train1.Cross or Train1.x > 25
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4", "rep1_reuse", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 0, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 233, 0, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross
        {'T', 233, 0, -1, -1, 0xf71a50450a4d782bull}, // E<> Gate.len == N
        {'T', 233, 0, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'F', 233, 0, -1, -1, 0x8af84fdf65c50735ull}, // Train1.Appr --> Train1.Cross
        {'T', 233, 0, -1, -1, 0xf71a50450a4d782bull}, // Train1.Cross --> Train1.Safe
        {'F', 233, 0, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // E[] not Train1.Cross
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // A<> Train1.Cross
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // E[] Train1.x <= 25
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> Train1.Cross or Train1.x > 25
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4", "rep1_reuse_some_trace", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 0, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 233, 0, -1, -1, 0x8f8e45ed9395e8e7ull}, // E<> Train1.Cross
        {'T', 233, 0, -1, -1, 0x3b63944ec7b76417ull}, // E<> Gate.len == N
        {'T', 233, 0, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'F', 233, 0, -1, -1, 0x3c0c4587e6e63227ull}, // Train1.Appr --> Train1.Cross
        {'T', 233, 0, -1, -1, 0xf71a50450a4d782bull}, // Train1.Cross --> Train1.Safe
        {'F', 233, 0, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0x17c604a14a45df1aull}, // E[] not Train1.Cross
        {'F', -1, 0, -1, -1, 0xaa9b1f54c6076c70ull}, // A<> Train1.Cross
        {'T', -1, 0, -1, -1, 0xd8e71071c5a57b97ull}, // E[] Train1.x <= 25
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> Train1.Cross or Train1.x > 25
        {'T', 9, 2, -1, -1, 0xeece74638315e979ull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"fischer3", "rep0", {
        {'F', 65, 71, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 65, 71, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 11, 5, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 69, 96, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 65, 71, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 103, 127, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 103, 127, 30, 28, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 7, 2, 1, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 103, 127, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, 133, 96, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, 133, 96, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 14, 5, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer3", "rep1", {
        {'F', 65, 71, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 65, 71, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 11, 5, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 69, 96, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 65, 71, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 103, 127, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 103, 127, 30, 28, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 7, 2, 1, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 103, 127, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, 133, 96, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, 133, 96, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 14, 5, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer3", "rep0_dfs", {
        {'F', 65, 67, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 65, 67, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 21, 13, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 69, 79, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 65, 76, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 103, 103, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 103, 103, 28, 28, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 20, 12, 2, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 103, 103, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, 133, 96, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, 133, 96, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 31, 21, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer3", "rep1_dfs", {
        {'F', 65, 67, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 65, 67, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 21, 13, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 69, 79, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 65, 76, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 103, 103, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 103, 103, 28, 28, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 20, 12, 2, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 103, 103, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, 133, 96, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, 133, 96, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 31, 21, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer3", "rep1_random_dfs", {
        {'F', 65, 67, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 65, 67, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 13, 7, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 69, 86, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 65, 74, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 103, 103, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 103, 103, 28, 28, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 11, 5, 2, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 103, 103, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, 133, 96, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, 133, 96, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 28, 18, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer3", "rep1_no_reduction", {
        {'F', 65, 71, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 65, 71, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 11, 5, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 69, 96, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 65, 71, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 103, 127, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 103, 127, 30, 28, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 7, 2, 1, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 103, 127, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, 133, 96, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, 133, 96, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 14, 5, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer3", "rep1_aggressive", {
        {'F', 7, 89, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 7, 89, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 7, 5, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 7, 121, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 7, 89, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 7, 136, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 7, 136, 30, 28, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 6, 2, 1, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 7, 136, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, 133, 96, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, 133, 96, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 10, 5, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer3", "rep0_some_trace", {
        {'F', 65, 71, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 65, 71, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 11, 5, -1, -1, 0xc26d1b38fb490535ull}, // E<> P1.cs
        {'F', 69, 96, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 65, 71, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 103, 127, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 103, 127, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 7, 2, -1, -1, 0xc0f50f72ea2e1a42ull}, // P1.wait --> P1.cs
        {'F', 103, 127, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0x263d6613fd6e9f64ull}, // E[] not P1.cs
        {'F', -1, 0, -1, -1, 0xa37db51cf45e489eull}, // A<> P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 14, 5, -1, -1, 0xc26d1b38fb490535ull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer3", "rep1_some_trace", {
        {'F', 65, 71, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 65, 71, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 11, 5, -1, -1, 0xc26d1b38fb490535ull}, // E<> P1.cs
        {'F', 69, 96, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 65, 71, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 103, 127, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 103, 127, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 7, 2, -1, -1, 0xc0f50f72ea2e1a42ull}, // P1.wait --> P1.cs
        {'F', 103, 127, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0x263d6613fd6e9f64ull}, // E[] not P1.cs
        {'F', -1, 0, -1, -1, 0xa37db51cf45e489eull}, // A<> P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 14, 5, -1, -1, 0xc26d1b38fb490535ull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer3", "rep1_some_trace_dfs", {
        {'F', 65, 67, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 65, 67, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 21, 13, -1, -1, 0xc89522cfea08ad9dull}, // E<> P1.cs
        {'F', 69, 79, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 65, 76, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 103, 103, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 103, 103, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 20, 12, -1, -1, 0x08c52401db93d6e3ull}, // P1.wait --> P1.cs
        {'F', 103, 103, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0x263d6613fd6e9f64ull}, // E[] not P1.cs
        {'F', -1, 0, -1, -1, 0xa37db51cf45e489eull}, // A<> P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 31, 21, -1, -1, 0x631bd2c80b864f2dull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer3", "rep1_shortest_trace", {
        {'F', 71, 71, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 71, 71, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 11, 11, -1, -1, 0xc26d1b38fb490535ull}, // E<> P1.cs
        {'F', 96, 96, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 71, 71, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 127, 127, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 127, 127, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 7, 2, -1, -1, 0xc0f50f72ea2e1a42ull}, // P1.wait --> P1.cs
        {'F', 127, 127, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0x263d6613fd6e9f64ull}, // E[] not P1.cs
        {'F', -1, 0, -1, -1, 0xa37db51cf45e489eull}, // A<> P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 14, 14, -1, -1, 0xc26d1b38fb490535ull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer3", "rep1_fastest_trace", {
        {'F', 71, 71, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 71, 71, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 36, 36, -1, -1, 0xc26d1b38fb490535ull}, // E<> P1.cs
        {'F', 96, 96, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 71, 71, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 166, 166, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 166, 166, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 7, 2, -1, -1, 0xc0f50f72ea2e1a42ull}, // P1.wait --> P1.cs
        {'F', 166, 166, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0x263d6613fd6e9f64ull}, // E[] not P1.cs
        {'F', -1, 0, -1, -1, 0xa37db51cf45e489eull}, // A<> P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'X', -1, 0, -1, -1, 0x7a12af267426f668ull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer3", "rep0_reuse", {
        {'F', 65, 71, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 65, 0, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 65, 0, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 69, 96, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 65, 71, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 103, 127, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 103, 0, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 103, 0, -1, -1, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 103, 0, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 14, 5, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer3", "rep1_reuse", {
        {'F', 65, 71, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 65, 0, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 65, 0, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 69, 96, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 65, 71, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 103, 127, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 103, 0, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 103, 0, -1, -1, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 103, 0, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 14, 5, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer5", "rep0", {
        {'F', 727, 977, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 727, 977, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 22, 7, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 879, 1420, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 727, 977, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 3631, 5931, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 3631, 5931, 1588, 1240, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 11, 2, 1, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 3631, 5931, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, 6977, 4158, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, 6977, 4158, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 32, 7, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer5", "rep1", {
        {'F', 727, 977, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 727, 977, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 22, 7, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 879, 1420, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 727, 977, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 3631, 5931, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 3631, 5931, 1588, 1240, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 11, 2, 1, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 3631, 5931, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, 6977, 4158, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, 6977, 4158, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 32, 7, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer5", "rep0_dfs", {
        {'F', 727, 855, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 727, 855, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 52, 25, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 879, 1024, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 727, 1184, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 3631, 3631, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 3631, 3631, 1240, 1240, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 53, 26, 2, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 3631, 3631, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, 6977, 4158, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, 6977, 4158, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 67, 35, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer5", "rep1_dfs", {
        {'F', 727, 855, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 727, 855, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 52, 25, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 879, 1024, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 727, 1184, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 3631, 3631, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 3631, 3631, 1240, 1240, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 53, 26, 2, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 3631, 3631, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, 6977, 4158, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, 6977, 4158, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 67, 35, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer5", "rep1_random_dfs", {
        {'F', 727, 907, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 727, 907, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 67, 45, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 879, 1278, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 727, 952, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 3631, 3830, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 3631, 3830, 1313, 1240, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 11, 2, 1, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 3631, 3830, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, 6977, 4158, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, 6977, 4158, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 113, 87, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer5", "rep1_no_reduction", {
        {'F', 727, 977, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 727, 977, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 22, 7, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 879, 1420, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 727, 977, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 3631, 5931, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 3631, 5931, 1588, 1240, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 11, 2, 1, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 3631, 5931, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, 6977, 4158, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, 6977, 4158, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 32, 7, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer5", "rep1_aggressive", {
        {'F', 31, 1127, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 31, 1127, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 16, 7, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 31, 1781, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 31, 1127, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 31, 6006, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 31, 6006, 1588, 1240, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 10, 2, 1, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 31, 6006, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, 6977, 4158, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, 6977, 4158, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 26, 7, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer5", "rep0_some_trace", {
        {'F', 727, 977, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 727, 977, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 22, 7, -1, -1, 0x059e3bc04978d235ull}, // E<> P1.cs
        {'F', 879, 1420, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 727, 977, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 3631, 5931, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 3631, 5931, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 11, 2, -1, -1, 0xff52a28b6c76755eull}, // P1.wait --> P1.cs
        {'F', 3631, 5931, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0xeb1fbba994132a98ull}, // E[] not P1.cs
        {'F', -1, 0, -1, -1, 0x2126b6ef514d051aull}, // A<> P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 32, 7, -1, -1, 0x059e3bc04978d235ull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer5", "rep1_some_trace", {
        {'F', 727, 977, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 727, 977, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 22, 7, -1, -1, 0x059e3bc04978d235ull}, // E<> P1.cs
        {'F', 879, 1420, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 727, 977, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 3631, 5931, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 3631, 5931, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 11, 2, -1, -1, 0xff52a28b6c76755eull}, // P1.wait --> P1.cs
        {'F', 3631, 5931, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0xeb1fbba994132a98ull}, // E[] not P1.cs
        {'F', -1, 0, -1, -1, 0x2126b6ef514d051aull}, // A<> P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 32, 7, -1, -1, 0x059e3bc04978d235ull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer5", "rep1_some_trace_dfs", {
        {'F', 727, 855, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 727, 855, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 52, 25, -1, -1, 0x99c132125c498fa0ull}, // E<> P1.cs
        {'F', 879, 1024, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 727, 1184, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 3631, 3631, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 3631, 3631, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 53, 26, -1, -1, 0xfc22bb771191ebbeull}, // P1.wait --> P1.cs
        {'F', 3631, 3631, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0xeb1fbba994132a98ull}, // E[] not P1.cs
        {'F', -1, 0, -1, -1, 0x2126b6ef514d051aull}, // A<> P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 67, 35, -1, -1, 0xb7af721f356fd6a3ull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer5", "rep1_shortest_trace", {
        {'F', 977, 977, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 977, 977, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 22, 22, -1, -1, 0x059e3bc04978d235ull}, // E<> P1.cs
        {'F', 1420, 1420, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 977, 977, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 5931, 5931, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 5931, 5931, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 11, 2, -1, -1, 0xff52a28b6c76755eull}, // P1.wait --> P1.cs
        {'F', 5931, 5931, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0xeb1fbba994132a98ull}, // E[] not P1.cs
        {'F', -1, 0, -1, -1, 0x2126b6ef514d051aull}, // A<> P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 32, 32, -1, -1, 0x059e3bc04978d235ull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer5", "rep1_fastest_trace", {
        {'F', 977, 977, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 977, 977, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 438, 438, -1, -1, 0x059e3bc04978d235ull}, // E<> P1.cs
        {'F', 1420, 1420, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 977, 977, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 7256, 7256, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 7256, 7256, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 11, 2, -1, -1, 0xff52a28b6c76755eull}, // P1.wait --> P1.cs
        {'F', 7256, 7256, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0xeb1fbba994132a98ull}, // E[] not P1.cs
        {'F', -1, 0, -1, -1, 0x2126b6ef514d051aull}, // A<> P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'X', -1, 0, -1, -1, 0x7a12af267426f668ull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer5", "rep0_reuse", {
        {'F', 727, 977, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 727, 0, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 727, 0, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 879, 1420, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 727, 977, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 3631, 5931, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 3631, 0, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 3631, 0, -1, -1, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 3631, 0, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 32, 7, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer5", "rep1_reuse", {
        {'F', 727, 977, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 727, 0, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 727, 0, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 879, 1420, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 727, 977, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 3631, 5931, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 3631, 0, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 3631, 0, -1, -1, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 3631, 0, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 32, 7, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer3_rounds", "rep0", {
        {'T', 44, 196, -1, -1, 0xf71a50450a4d782bull}, // E<> deadlock
        {'F', 44, 196, -1, -1, 0x8af84fdf65c50735ull}, // A[] not deadlock
        {'T', 38, 132, -1, -1, 0xf71a50450a4d782bull}, // E<> rounds == 2 and P1.cs
        {'T', 0, 177, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs)
        {'F', -1, 0, 192, 174, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> rounds == 2
        {'T', 0, 279, 76, 76, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 7, 2, 1, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
    }},
    {"fischer3_rounds", "rep1", {
        {'T', 44, 196, -1, -1, 0xf71a50450a4d782bull}, // E<> deadlock
        {'F', 44, 196, -1, -1, 0x8af84fdf65c50735ull}, // A[] not deadlock
        {'T', 38, 132, -1, -1, 0xf71a50450a4d782bull}, // E<> rounds == 2 and P1.cs
        {'T', 0, 177, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs)
        {'F', -1, 0, 192, 174, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> rounds == 2
        {'T', 0, 279, 76, 76, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 7, 2, 1, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
    }},
    {"fischer3_rounds", "rep0_dfs", {
        {'T', 14, 179, -1, -1, 0xf71a50450a4d782bull}, // E<> deadlock
        {'F', 14, 179, -1, -1, 0x8af84fdf65c50735ull}, // A[] not deadlock
        {'T', 28, 127, -1, -1, 0xf71a50450a4d782bull}, // E<> rounds == 2 and P1.cs
        {'T', 0, 183, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs)
        {'F', -1, 0, 192, 174, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> rounds == 2
        {'T', 0, 285, 76, 76, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 21, 12, 3, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
    }},
    {"fischer3_rounds", "rep1_dfs", {
        {'T', 14, 179, -1, -1, 0xf71a50450a4d782bull}, // E<> deadlock
        {'F', 14, 179, -1, -1, 0x8af84fdf65c50735ull}, // A[] not deadlock
        {'T', 28, 127, -1, -1, 0xf71a50450a4d782bull}, // E<> rounds == 2 and P1.cs
        {'T', 0, 183, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs)
        {'F', -1, 0, 192, 174, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> rounds == 2
        {'T', 0, 285, 76, 76, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 21, 12, 3, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
    }},
    {"fischer3_rounds", "rep1_random_dfs", {
        {'T', 23, 183, -1, -1, 0xf71a50450a4d782bull}, // E<> deadlock
        {'F', 23, 183, -1, -1, 0x8af84fdf65c50735ull}, // A[] not deadlock
        {'T', 23, 119, -1, -1, 0xf71a50450a4d782bull}, // E<> rounds == 2 and P1.cs
        {'T', 0, 183, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs)
        {'F', -1, 0, 192, 174, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> rounds == 2
        {'T', 0, 285, 76, 76, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 12, 5, 2, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
    }},
    {"fischer3_rounds", "rep1_no_reduction", {
        {'T', 44, 196, -1, -1, 0xf71a50450a4d782bull}, // E<> deadlock
        {'F', 44, 196, -1, -1, 0x8af84fdf65c50735ull}, // A[] not deadlock
        {'T', 38, 132, -1, -1, 0xf71a50450a4d782bull}, // E<> rounds == 2 and P1.cs
        {'T', 0, 177, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs)
        {'F', -1, 0, 192, 174, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> rounds == 2
        {'T', 0, 279, 76, 76, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 7, 2, 1, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
    }},
    {"fischer3_rounds", "rep1_aggressive", {
        {'T', 31, 211, -1, -1, 0xf71a50450a4d782bull}, // E<> deadlock
        {'F', 31, 211, -1, -1, 0x8af84fdf65c50735ull}, // A[] not deadlock
        {'T', 25, 162, -1, -1, 0xf71a50450a4d782bull}, // E<> rounds == 2 and P1.cs
        {'T', 0, 237, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs)
        {'F', -1, 0, 192, 174, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> rounds == 2
        {'T', 0, 309, 76, 76, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 6, 2, 1, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
    }},
    {"fischer3_rounds", "rep0_some_trace", {
        {'T', 44, 196, -1, -1, 0x7a07beb6e4c868ecull}, // E<> deadlock
        {'F', 44, 196, -1, -1, 0x12cfb813d2ef8dd2ull}, // A[] not deadlock
        {'T', 38, 132, -1, -1, 0x7a07beb6e4c868ecull}, // E<> rounds == 2 and P1.cs
        {'T', 0, 177, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs)
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'F', -1, 0, -1, -1, 0x96d70240b42e8fc0ull}, // A<> rounds == 2
        {'T', 0, 279, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 7, 2, -1, -1, 0xce3040f22f4d6f1cull}, // P1.wait --> P1.cs
    }},
    {"fischer3_rounds", "rep1_some_trace", {
        {'T', 44, 196, -1, -1, 0x7a07beb6e4c868ecull}, // E<> deadlock
        {'F', 44, 196, -1, -1, 0x12cfb813d2ef8dd2ull}, // A[] not deadlock
        {'T', 38, 132, -1, -1, 0x7a07beb6e4c868ecull}, // E<> rounds == 2 and P1.cs
        {'T', 0, 177, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs)
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'F', -1, 0, -1, -1, 0x96d70240b42e8fc0ull}, // A<> rounds == 2
        {'T', 0, 279, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 7, 2, -1, -1, 0xce3040f22f4d6f1cull}, // P1.wait --> P1.cs
    }},
    {"fischer3_rounds", "rep1_some_trace_dfs", {
        {'T', 14, 179, -1, -1, 0xd731b6898ccb43c3ull}, // E<> deadlock
        {'F', 14, 179, -1, -1, 0xd699dfaa55141315ull}, // A[] not deadlock
        {'T', 28, 127, -1, -1, 0x3af0b9dd8bd44d40ull}, // E<> rounds == 2 and P1.cs
        {'T', 0, 183, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs)
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'F', -1, 0, -1, -1, 0x96d70240b42e8fc0ull}, // A<> rounds == 2
        {'T', 0, 285, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 21, 12, -1, -1, 0x34f1fccb25ef7088ull}, // P1.wait --> P1.cs
    }},
    {"fischer3_rounds", "rep1_shortest_trace", {
        {'T', 0, 220, -1, -1, 0x7a07beb6e4c868ecull}, // E<> deadlock
        {'F', 0, 220, -1, -1, 0x12cfb813d2ef8dd2ull}, // A[] not deadlock
        {'T', 0, 150, -1, -1, 0x7a07beb6e4c868ecull}, // E<> rounds == 2 and P1.cs
        {'T', 0, 177, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs)
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'F', -1, 0, -1, -1, 0x96d70240b42e8fc0ull}, // A<> rounds == 2
        {'T', 0, 279, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 7, 2, -1, -1, 0xce3040f22f4d6f1cull}, // P1.wait --> P1.cs
    }},
    {"fischer3_rounds", "rep1_fastest_trace", {
        {'T', 0, 268, -1, -1, 0x7a07beb6e4c868ecull}, // E<> deadlock
        {'F', 0, 268, -1, -1, 0x12cfb813d2ef8dd2ull}, // A[] not deadlock
        {'T', 0, 166, -1, -1, 0x7a07beb6e4c868ecull}, // E<> rounds == 2 and P1.cs
        {'T', 0, 177, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs)
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'F', -1, 0, -1, -1, 0x96d70240b42e8fc0ull}, // A<> rounds == 2
        {'T', 0, 279, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 7, 2, -1, -1, 0xce3040f22f4d6f1cull}, // P1.wait --> P1.cs
    }},
    {"fischer3_rounds", "rep0_reuse", {
        {'T', 44, 196, -1, -1, 0xf71a50450a4d782bull}, // E<> deadlock
        {'F', 44, 196, -1, -1, 0x8af84fdf65c50735ull}, // A[] not deadlock
        {'T', 38, 132, -1, -1, 0xf71a50450a4d782bull}, // E<> rounds == 2 and P1.cs
        {'T', 0, 177, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs)
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // A<> rounds == 2
        {'T', 0, 279, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 7, 2, -1, -1, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
    }},
    {"fischer3_rounds", "rep1_reuse", {
        {'T', 44, 196, -1, -1, 0xf71a50450a4d782bull}, // E<> deadlock
        {'F', 44, 196, -1, -1, 0x8af84fdf65c50735ull}, // A[] not deadlock
        {'T', 38, 132, -1, -1, 0xf71a50450a4d782bull}, // E<> rounds == 2 and P1.cs
        {'T', 0, 177, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs)
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // A<> rounds == 2
        {'T', 0, 279, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 7, 2, -1, -1, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
    }},
    {"fischer3_symmetric", "rep0", {
        {'F', 29, 33, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', 29, 33, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 5, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> busy and not exists (i : pid_t) P(i).cs
        {'T', 21, 22, -1, -1, 0xf71a50450a4d782bull}, // A[] forall (i : pid_t) forall (j : pid_t) P(i).c
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] forall (i : pid_t) not P(i).cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> exists (i : pid_t) P(i).cs
        {'T', 29, 33, 22, 21, 0xf71a50450a4d782bull}, // exists (i : pid_t) P(i).req --> busy
        {'F', 5, 2, 1, 0, 0x8af84fdf65c50735ull}, // busy --> exists (i : pid_t) P(i).cs
    }},
    {"fischer3_symmetric", "rep1", {
        {'F', 29, 33, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', 29, 33, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 5, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> busy and not exists (i : pid_t) P(i).cs
        {'T', 21, 22, -1, -1, 0xf71a50450a4d782bull}, // A[] forall (i : pid_t) forall (j : pid_t) P(i).c
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] forall (i : pid_t) not P(i).cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> exists (i : pid_t) P(i).cs
        {'T', 29, 33, 22, 21, 0xf71a50450a4d782bull}, // exists (i : pid_t) P(i).req --> busy
        {'F', 5, 2, 1, 0, 0x8af84fdf65c50735ull}, // busy --> exists (i : pid_t) P(i).cs
    }},
    {"fischer3_symmetric", "rep0_dfs", {
        {'F', 29, 29, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', 29, 29, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 6, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> busy and not exists (i : pid_t) P(i).cs
        {'T', 21, 21, -1, -1, 0xf71a50450a4d782bull}, // A[] forall (i : pid_t) forall (j : pid_t) P(i).c
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] forall (i : pid_t) not P(i).cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> exists (i : pid_t) P(i).cs
        {'T', 29, 29, 21, 21, 0xf71a50450a4d782bull}, // exists (i : pid_t) P(i).req --> busy
        {'F', 6, 2, 1, 0, 0x8af84fdf65c50735ull}, // busy --> exists (i : pid_t) P(i).cs
    }},
    {"fischer3_symmetric", "rep1_dfs", {
        {'F', 29, 29, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', 29, 29, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 6, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> busy and not exists (i : pid_t) P(i).cs
        {'T', 21, 21, -1, -1, 0xf71a50450a4d782bull}, // A[] forall (i : pid_t) forall (j : pid_t) P(i).c
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] forall (i : pid_t) not P(i).cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> exists (i : pid_t) P(i).cs
        {'T', 29, 29, 21, 21, 0xf71a50450a4d782bull}, // exists (i : pid_t) P(i).req --> busy
        {'F', 6, 2, 1, 0, 0x8af84fdf65c50735ull}, // busy --> exists (i : pid_t) P(i).cs
    }},
    {"fischer3_symmetric", "rep1_random_dfs", {
        {'F', 29, 33, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', 29, 33, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 6, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> busy and not exists (i : pid_t) P(i).cs
        {'T', 21, 22, -1, -1, 0xf71a50450a4d782bull}, // A[] forall (i : pid_t) forall (j : pid_t) P(i).c
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] forall (i : pid_t) not P(i).cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> exists (i : pid_t) P(i).cs
        {'T', 29, 33, 22, 21, 0xf71a50450a4d782bull}, // exists (i : pid_t) P(i).req --> busy
        {'F', 6, 2, 1, 0, 0x8af84fdf65c50735ull}, // busy --> exists (i : pid_t) P(i).cs
    }},
    {"fischer3_symmetric", "rep1_no_reduction", {
        {'F', 29, 33, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', 29, 33, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 5, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> busy and not exists (i : pid_t) P(i).cs
        {'T', 21, 22, -1, -1, 0xf71a50450a4d782bull}, // A[] forall (i : pid_t) forall (j : pid_t) P(i).c
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] forall (i : pid_t) not P(i).cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> exists (i : pid_t) P(i).cs
        {'T', 29, 33, 22, 21, 0xf71a50450a4d782bull}, // exists (i : pid_t) P(i).req --> busy
        {'F', 5, 2, 1, 0, 0x8af84fdf65c50735ull}, // busy --> exists (i : pid_t) P(i).cs
    }},
    {"fischer3_symmetric", "rep1_aggressive", {
        {'F', 3, 35, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', 3, 35, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 4, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> busy and not exists (i : pid_t) P(i).cs
        {'T', 3, 26, -1, -1, 0xf71a50450a4d782bull}, // A[] forall (i : pid_t) forall (j : pid_t) P(i).c
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] forall (i : pid_t) not P(i).cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> exists (i : pid_t) P(i).cs
        {'T', 3, 35, 22, 21, 0xf71a50450a4d782bull}, // exists (i : pid_t) P(i).req --> busy
        {'F', 4, 2, 1, 0, 0x8af84fdf65c50735ull}, // busy --> exists (i : pid_t) P(i).cs
    }},
    {"fischer3_symmetric", "rep0_some_trace", {
        {'F', 150, 174, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', 150, 174, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 7, 2, -1, -1, 0x8f2670b6a7d8d436ull}, // E<> busy and not exists (i : pid_t) P(i).cs
        {'T', 93, 99, -1, -1, 0xf71a50450a4d782bull}, // A[] forall (i : pid_t) forall (j : pid_t) P(i).c
        {'T', -1, 0, -1, -1, 0x2f9188ba3f6991a2ull}, // E[] forall (i : pid_t) not P(i).cs
        {'F', -1, 0, -1, -1, 0x96d70240b42e8fc0ull}, // A<> exists (i : pid_t) P(i).cs
        {'T', 150, 174, -1, -1, 0xf71a50450a4d782bull}, // exists (i : pid_t) P(i).req --> busy
        {'F', 7, 2, -1, -1, 0xce3040f22f4d6f1cull}, // busy --> exists (i : pid_t) P(i).cs
    }},
    {"fischer3_symmetric", "rep1_some_trace", {
        {'F', 150, 174, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', 150, 174, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 7, 2, -1, -1, 0x8f2670b6a7d8d436ull}, // E<> busy and not exists (i : pid_t) P(i).cs
        {'T', 93, 99, -1, -1, 0xf71a50450a4d782bull}, // A[] forall (i : pid_t) forall (j : pid_t) P(i).c
        {'T', -1, 0, -1, -1, 0x2f9188ba3f6991a2ull}, // E[] forall (i : pid_t) not P(i).cs
        {'F', -1, 0, -1, -1, 0x96d70240b42e8fc0ull}, // A<> exists (i : pid_t) P(i).cs
        {'T', 150, 174, -1, -1, 0xf71a50450a4d782bull}, // exists (i : pid_t) P(i).req --> busy
        {'F', 7, 2, -1, -1, 0xce3040f22f4d6f1cull}, // busy --> exists (i : pid_t) P(i).cs
    }},
    {"fischer3_symmetric", "rep1_some_trace_dfs", {
        {'F', 150, 150, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', 150, 150, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 7, 2, -1, -1, 0x4ee105c9fa058f52ull}, // E<> busy and not exists (i : pid_t) P(i).cs
        {'T', 93, 95, -1, -1, 0xf71a50450a4d782bull}, // A[] forall (i : pid_t) forall (j : pid_t) P(i).c
        {'T', -1, 0, -1, -1, 0x2f9188ba3f6991a2ull}, // E[] forall (i : pid_t) not P(i).cs
        {'F', -1, 0, -1, -1, 0x96d70240b42e8fc0ull}, // A<> exists (i : pid_t) P(i).cs
        {'T', 150, 150, -1, -1, 0xf71a50450a4d782bull}, // exists (i : pid_t) P(i).req --> busy
        {'F', 7, 2, -1, -1, 0x066ea7cc7a5d2af0ull}, // busy --> exists (i : pid_t) P(i).cs
    }},
    {"fischer3_symmetric", "rep1_shortest_trace", {
        {'F', 174, 174, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', 174, 174, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 5, 5, -1, -1, 0x8f2670b6a7d8d436ull}, // E<> busy and not exists (i : pid_t) P(i).cs
        {'T', 99, 99, -1, -1, 0xf71a50450a4d782bull}, // A[] forall (i : pid_t) forall (j : pid_t) P(i).c
        {'T', -1, 0, -1, -1, 0x2f9188ba3f6991a2ull}, // E[] forall (i : pid_t) not P(i).cs
        {'F', -1, 0, -1, -1, 0x96d70240b42e8fc0ull}, // A<> exists (i : pid_t) P(i).cs
        {'T', 174, 174, -1, -1, 0xf71a50450a4d782bull}, // exists (i : pid_t) P(i).req --> busy
        {'F', 7, 2, -1, -1, 0xce3040f22f4d6f1cull}, // busy --> exists (i : pid_t) P(i).cs
    }},
    {"fischer3_symmetric", "rep1_fastest_trace", {
        {'F', 228, 228, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', 228, 228, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 5, 5, -1, -1, 0x8f2670b6a7d8d436ull}, // E<> busy and not exists (i : pid_t) P(i).cs
        {'T', 99, 99, -1, -1, 0xf71a50450a4d782bull}, // A[] forall (i : pid_t) forall (j : pid_t) P(i).c
        {'T', -1, 0, -1, -1, 0x2f9188ba3f6991a2ull}, // E[] forall (i : pid_t) not P(i).cs
        {'F', -1, 0, -1, -1, 0x96d70240b42e8fc0ull}, // A<> exists (i : pid_t) P(i).cs
        {'T', 228, 228, -1, -1, 0xf71a50450a4d782bull}, // exists (i : pid_t) P(i).req --> busy
        {'F', 7, 2, -1, -1, 0xce3040f22f4d6f1cull}, // busy --> exists (i : pid_t) P(i).cs
    }},
    {"fischer3_symmetric", "rep0_reuse", {
        {'F', 29, 33, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', 29, 0, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 5, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> busy and not exists (i : pid_t) P(i).cs
        {'T', 21, 20, -1, -1, 0xf71a50450a4d782bull}, // A[] forall (i : pid_t) forall (j : pid_t) P(i).c
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // E[] forall (i : pid_t) not P(i).cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // A<> exists (i : pid_t) P(i).cs
        {'T', 29, 33, -1, -1, 0xf71a50450a4d782bull}, // exists (i : pid_t) P(i).req --> busy
        {'F', 29, 0, -1, -1, 0x8af84fdf65c50735ull}, // busy --> exists (i : pid_t) P(i).cs
    }},
    {"fischer3_symmetric", "rep1_reuse", {
        {'F', 29, 33, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', 29, 0, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 5, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> busy and not exists (i : pid_t) P(i).cs
        {'T', 21, 20, -1, -1, 0xf71a50450a4d782bull}, // A[] forall (i : pid_t) forall (j : pid_t) P(i).c
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // E[] forall (i : pid_t) not P(i).cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // A<> exists (i : pid_t) P(i).cs
        {'T', 29, 33, -1, -1, 0xf71a50450a4d782bull}, // exists (i : pid_t) P(i).req --> busy
        {'F', 29, 0, -1, -1, 0x8af84fdf65c50735ull}, // busy --> exists (i : pid_t) P(i).cs
    }},
    {"traingate_4_priorities", "rep0", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross
        {'T', 89, 91, -1, -1, 0xf71a50450a4d782bull}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4_priorities", "rep1", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross
        {'T', 89, 91, -1, -1, 0xf71a50450a4d782bull}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4_priorities", "rep0_dfs", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 29, 21, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross
        {'T', 14, 6, -1, -1, 0xf71a50450a4d782bull}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 29, 21, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4_priorities", "rep1_dfs", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 29, 21, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross
        {'T', 14, 6, -1, -1, 0xf71a50450a4d782bull}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 29, 21, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4_priorities", "rep1_random_dfs", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross
        {'T', 17, 7, -1, -1, 0xf71a50450a4d782bull}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4_priorities", "rep1_no_reduction", {
        {'F', 413, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 413, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross
        {'T', 143, 91, -1, -1, 0xf71a50450a4d782bull}, // E<> Gate.len == N
        {'T', 413, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4_priorities", "rep1_aggressive", {
        {'F', 229, 429, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 229, 429, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross
        {'T', 85, 91, -1, -1, 0xf71a50450a4d782bull}, // E<> Gate.len == N
        {'T', 229, 429, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4_priorities", "rep0_some_trace", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 9, 2, -1, -1, 0xeece74638315e979ull}, // E<> Train1.Cross
        {'T', 89, 91, -1, -1, 0x56f4dfcc59a7f02aull}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 9, 2, -1, -1, 0xeece74638315e979ull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4_priorities", "rep1_some_trace", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 9, 2, -1, -1, 0xeece74638315e979ull}, // E<> Train1.Cross
        {'T', 89, 91, -1, -1, 0x56f4dfcc59a7f02aull}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 9, 2, -1, -1, 0xeece74638315e979ull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4_priorities", "rep1_some_trace_dfs", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 29, 21, -1, -1, 0x7539b105a77a1985ull}, // E<> Train1.Cross
        {'T', 14, 6, -1, -1, 0x1839357f61d15d3full}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 29, 21, -1, -1, 0x7539b105a77a1985ull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4_priorities", "rep1_shortest_trace", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 6, 6, -1, -1, 0xeece74638315e979ull}, // E<> Train1.Cross
        {'T', 70, 143, -1, -1, 0x56f4dfcc59a7f02aull}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 6, 6, -1, -1, 0xeece74638315e979ull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4_priorities", "rep1_fastest_trace", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 66, 126, -1, -1, 0xeece74638315e979ull}, // E<> Train1.Cross
        {'T', 70, 143, -1, -1, 0x56f4dfcc59a7f02aull}, // E<> Gate.len == N
        {'T', 233, 413, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'X', -1, 0, -1, -1, 0x7a12af267426f668ull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4_priorities", "rep0_reuse", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 0, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 233, 0, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross
        {'T', 233, 0, -1, -1, 0xf71a50450a4d782bull}, // E<> Gate.len == N
        {'T', 233, 0, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"traingate_4_priorities", "rep1_reuse", {
        {'F', 233, 413, -1, -1, 0x8af84fdf65c50735ull}, // E<> Train1.Cross and Train2.Cross
        {'T', 233, 0, -1, -1, 0xf71a50450a4d782bull}, // A[] not (Train1.Cross and Train2.Cross or Train1
        {'T', 233, 0, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross
        {'T', 233, 0, -1, -1, 0xf71a50450a4d782bull}, // E<> Gate.len == N
        {'T', 233, 0, -1, -1, 0xf71a50450a4d782bull}, // A[] Train1.Cross imply Gate.list[0] == 1
        {'T', 9, 2, -1, -1, 0xf71a50450a4d782bull}, // E<> Train1.Cross and Train2.x - Train1.x > 10
    }},
    {"fischer_6", "rep0", {
        {'F', 2378, 3458, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 2378, 3458, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 29, 8, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 3028, 5066, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 2378, 3458, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 26799, 48549, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 26799, 48549, 13612, 9752, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 13, 2, 1, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 26799, 48549, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, 59518, 33334, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, 59518, 33334, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 44, 8, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer_6", "rep1", {
        {'F', 2378, 3458, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 2378, 3458, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 29, 8, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs
        {'F', 3028, 5066, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 2378, 3458, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 26799, 48549, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 26799, 48549, 13612, 9752, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 13, 2, 1, 0, 0x8af84fdf65c50735ull}, // P1.wait --> P1.cs
        {'F', 26799, 48549, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, 1, 0, 0xf71a50450a4d782bull}, // E[] not P1.cs
        {'F', -1, 0, 1, 0, 0x8af84fdf65c50735ull}, // A<> P1.cs
        {'F', -1, 0, 59518, 33334, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, 59518, 33334, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 44, 8, -1, -1, 0xf71a50450a4d782bull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
    {"fischer_6", "rep1_some_trace", {
        {'F', 2378, 3458, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P2.cs
        {'T', 2378, 3458, -1, -1, 0xf71a50450a4d782bull}, // A[] not (P1.cs and P2.cs or P1.cs and P3.cs or P
        {'T', 29, 8, -1, -1, 0xec564b44552670b9ull}, // E<> P1.cs
        {'F', 3028, 5066, -1, -1, 0x8af84fdf65c50735ull}, // E<> P1.cs and P1.x <= k
        {'T', 2378, 3458, -1, -1, 0xf71a50450a4d782bull}, // A[] P1.req imply P1.x <= k
        {'T', 26799, 48549, -1, -1, 0xf71a50450a4d782bull}, // A[] not deadlock
        {'T', 26799, 48549, -1, -1, 0xf71a50450a4d782bull}, // P1.req --> P1.wait
        {'F', 13, 2, -1, -1, 0xd16ffa37746058d2ull}, // P1.wait --> P1.cs
        {'F', 26799, 48549, -1, -1, 0x8af84fdf65c50735ull}, // E<> deadlock
        {'T', -1, 0, -1, -1, 0x6c80296925ac198cull}, // E[] not P1.cs
        {'F', -1, 0, -1, -1, 0xc67600eb1ee0522eull}, // A<> P1.cs
        {'F', -1, 0, -1, -1, 0x8af84fdf65c50735ull}, // E[] not P1.cs and P1.x <= 3
        {'T', -1, 0, -1, -1, 0xf71a50450a4d782bull}, // A<> P1.cs or P1.x > 3
        {'T', 44, 8, -1, -1, 0xec564b44552670b9ull}, // E<> P1.cs and P2.x - P1.x > 3
    }},
};
// clang-format on

} // namespace exactsets

#endif
