'use strict';

// The users' notifications, kept in the collection "notifications". Other
// areas call notify() when something happens that a user should hear of.

// The types the client's bell knows, and what `related_id` then holds:
// notice (the notice's id), poll (nothing), chat_message (the sender's user
// id), medico_info (the doctor's id), convenio_info (the plan's id, a text),
// shift_change (the swap request's id).
const NOTIFICATION_TYPES = Object.freeze([
  'notice',
  'poll',
  'chat_message',
  'medico_info',
  'convenio_info',
  'shift_change',
]);

// Adds one unread notification for a user and gives the stored record.
function notify(store, { userId, title, body = null, type = null, relatedId = null }) {
  if (!Number.isInteger(userId)) throw new Error('notify: userId must be an integer');
  if (typeof title !== 'string' || title === '') throw new Error('notify: title must be a text');
  return store.insert('notifications', {
    user_id: userId,
    title,
    body,
    type,
    related_id: relatedId,
    is_read: false,
    created_at: new Date().toISOString(),
  });
}

// The record as the client's NotificationModel reads it; the owner's id stays here.
function notificationReply({ id, title, body, type, related_id: relatedId, is_read: isRead, created_at: createdAt }) {
  return { id, title, body, type, related_id: relatedId, is_read: isRead, created_at: createdAt };
}

module.exports = { NOTIFICATION_TYPES, notify, notificationReply };
