/*
 * Owns at most one root and deletes it on replacement or destruction, unless takeCfgRoot handed it
 * over before.
 */
#include "cfgnodecontainer.h"

#include "cfgroot.h"

CfgNodeContainer::CfgNodeContainer(CfgRoot *root)
    : m_root(root)
{
}

CfgNodeContainer::~CfgNodeContainer()
{
    delete m_root;
}

CfgRoot *CfgNodeContainer::getCfgRoot()
{
    return m_root;
}

void CfgNodeContainer::setCfgRoot(CfgRoot *root)
{
    // Setting the current root again must not delete it.
    if (root == m_root)
        return;
    delete m_root;
    m_root = root;
}

CfgRoot *CfgNodeContainer::takeCfgRoot()
{
    CfgRoot *root = m_root;
    m_root = nullptr;
    return root;
}
